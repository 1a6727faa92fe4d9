// The name an exported file is offered under.

const NAME_LIMIT = 80;

/** The board title reduced to basic Latin letters, digits, "_", "-" and blanks; "Korvo" when nothing is left. */
export function exportFileName(title: string, extension: string): string {
  const kept = title
    .replace(/[^A-Za-z0-9_\- ]/g, '')
    .trim()
    .slice(0, NAME_LIMIT);
  return `${kept === '' ? 'Korvo' : kept}.${extension}`;
}
