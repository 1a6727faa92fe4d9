// Text colours that stay readable on coloured item surfaces.

type Rgb = [number, number, number];

/** Parses "#rgb" or "#rrggbb"; anything else (names, rgb(), "transparent") gives null. */
export function parseHexColour(colour: string | undefined | null): Rgb | null {
  if (typeof colour !== 'string') return null;
  const match = /^#([0-9a-f]{3}|[0-9a-f]{6})$/i.exec(colour.trim());
  if (!match) return null;
  const hex = match[1].length === 3 ? [...match[1]].map((c) => c + c).join('') : match[1];
  return [0, 2, 4].map((i) => parseInt(hex.slice(i, i + 2), 16)) as Rgb;
}

/** A surface is dark when its luma is below 0.45; non-hex colours count as light. */
export function isDarkSurface(colour: string | undefined | null): boolean {
  const rgb = parseHexColour(colour);
  if (!rgb) return false;
  return (0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2]) / 255 < 0.45;
}

export interface NodeInk {
  text: string;
  placeholder: string;
  addChildFill: string;
}

export function nodeInk(cardColour: string): NodeInk {
  return isDarkSurface(cardColour)
    ? { text: '#ffffff', placeholder: 'rgba(255,255,255,0.45)', addChildFill: 'rgba(255,255,255,0.2)' }
    : { text: '#000000', placeholder: 'rgba(0,0,0,0.45)', addChildFill: 'rgba(0,0,0,0.15)' };
}

export function stickyInk(noteColour: string): { text: string; border: string } {
  return isDarkSurface(noteColour) ? { text: '#f4f4f5', border: 'rgba(255,255,255,0.14)' } : { text: '#1a1d21', border: 'rgba(0,0,0,0.12)' };
}

/** Label colour inside a closed shape with a plain hex fill; null means the theme's text colour. */
export function shapeFillInk(fill: string | undefined): string | null {
  const rgb = fill === undefined || fill === 'none' || fill === 'transparent' ? null : parseHexColour(fill);
  if (!rgb) return null;
  return (299 * rgb[0] + 587 * rgb[1] + 114 * rgb[2]) / 1000 >= 128 ? '#18181b' : '#f4f4f5';
}

export function shapeLabelInk(fill: string | undefined, theme: 'dark' | 'light'): string {
  return shapeFillInk(fill) ?? (theme === 'light' ? '#18181b' : '#f4f4f5');
}
