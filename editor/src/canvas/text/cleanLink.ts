// Link addresses that rich text may keep: web and mail addresses, and paths relative to the page.

// Control characters are exactly what this strips: browsers ignore them inside a scheme name.
// eslint-disable-next-line no-control-regex
const STRIPPED = /[\u0000-\u001f\u007f-\u009f\ufffd\s]/g;
const ALLOWED_SCHEMES = new Set(['http', 'https', 'mailto']);
const RELATIVE_BASE = 'https://relative.invalid/';

/** The cleaned address when it may stay a link, else null. */
export function cleanHref(raw: string): string | null {
  const href = raw.replace(STRIPPED, '');
  const colon = href.indexOf(':');
  const slash = href.indexOf('/');
  if (colon >= 0 && (slash < 0 || colon < slash)) {
    const scheme = href.slice(0, colon).toLowerCase();
    if (!ALLOWED_SCHEMES.has(scheme)) return null;
    const url = parse(href);
    if (!url || url.protocol !== `${scheme}:` || url.username !== '' || url.password !== '') return null;
    return href;
  }
  if (href.startsWith('//')) return null;
  const url = parse(href, RELATIVE_BASE);
  return url && (url.protocol === 'http:' || url.protocol === 'https:') ? href : null;
}

function parse(href: string, base?: string): URL | null {
  try {
    return new URL(href, base);
  } catch {
    return null;
  }
}
