// The list of font families for the font picker: from the native core, else from the webview's
// local-font query, else a fixed list of common families. Kept for the whole run until refreshed.

export type FontSource = 'native' | 'webview' | 'fallback';

export interface FontList {
  families: string[];
  source: FontSource;
}

export const FALLBACK_FONTS = [
  'Arial', 'Arial Black', 'Bahnschrift', 'Calibri', 'Cambria', 'Candara', 'Comic Sans MS', 'Consolas', 'Constantia', 'Corbel',
  'Courier New', 'Ebrima', 'Franklin Gothic Medium', 'Gabriola', 'Gadugi', 'Georgia', 'Impact', 'Ink Free', 'Lucida Console',
  'Lucida Sans Unicode', 'Malgun Gothic', 'Marlett', 'Microsoft Sans Serif', 'Mongolian Baiti', 'MS Gothic', 'Palatino Linotype',
  'Segoe Print', 'Segoe Script', 'Segoe UI', 'SimSun', 'Sitka Text', 'Sylfaen', 'Tahoma', 'Times New Roman', 'Trebuchet MS',
  'Verdana', 'Yu Gothic', 'Cairo', 'Tajawal', 'Almarai', 'Noto Sans', 'Noto Sans Arabic', 'Roboto', 'Open Sans', 'Lato',
  'Montserrat', 'Poppins', 'Inter', 'Playfair Display', 'Raleway',
]; // prettier-ignore

/** Single spaces, trimmed, no empty names, the first of names equal but for case, sorted for the reader's locale. */
export function normaliseFamilies(names: readonly unknown[]): string[] {
  const seen = new Set<string>();
  const kept: string[] = [];
  for (const name of names) {
    if (typeof name !== 'string') continue;
    const clean = name.replace(/\s+/g, ' ').trim();
    const key = clean.toLocaleLowerCase();
    if (clean === '' || seen.has(key)) continue;
    seen.add(key);
    kept.push(clean);
  }
  return kept.sort((a, b) => a.localeCompare(b));
}

export interface FontSources {
  /** The native command, or null outside the desktop app. */
  native: (() => Promise<unknown>) | null;
  /** The webview's local-font query, or null where the platform has none. */
  webview: (() => Promise<{ family: string }[]>) | null;
}

async function namesFrom(source: (() => Promise<unknown>) | null): Promise<unknown[]> {
  if (!source) return [];
  try {
    const answer = await source();
    return Array.isArray(answer) ? answer : [];
  } catch {
    return [];
  }
}

export function createFontListService(sources: FontSources) {
  let cache: FontList | null = null;
  return async function fontList(refresh = false): Promise<FontList> {
    if (cache && !refresh) return cache;
    const native = normaliseFamilies(await namesFrom(sources.native));
    if (native.length > 0) return (cache = { families: native, source: 'native' });
    const records = await namesFrom(sources.webview);
    const webview = normaliseFamilies(records.map((record) => (record as { family?: unknown })?.family));
    if (webview.length > 0) return (cache = { families: webview, source: 'webview' });
    return (cache = { families: normaliseFamilies(FALLBACK_FONTS), source: 'fallback' });
  };
}
