// A rich-text block's lists as plain lines: "• " before bulleted entries, "1. ", "2. " … before
// numbered ones. Used where text is drawn without its markup.

/** The list entries of `html` as lines, or null when it holds no list. */
export function listLines(html: string): string[] | null {
  if (typeof DOMParser === 'undefined') return null;
  const body = new DOMParser().parseFromString(html, 'text/html').body;
  const entries = [...body.querySelectorAll('li')];
  if (entries.length === 0) return null;
  return entries.map((entry) => {
    const list = entry.parentElement;
    const numbered = list?.tagName === 'OL';
    const position = list ? [...list.children].filter((child) => child.tagName === 'LI').indexOf(entry) + 1 : 1;
    const text = (entry.textContent ?? '')
      .replace(/\u00a0/g, ' ')
      .replace(/\s+/g, ' ')
      .trim();
    return `${numbered ? `${position}. ` : '• '}${text}`;
  });
}
