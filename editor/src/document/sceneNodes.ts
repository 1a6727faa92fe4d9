// A picture of the board as plain drawing steps in canvas units. One description feeds every
// export writer (raster and vector), so the files they produce cannot drift apart.

export interface SceneFont {
  /** CSS weight: 400, 500, 600, 700. */
  weight: number;
  size: number;
  /** CSS family list, e.g. '"Inter", system-ui, -apple-system, sans-serif'. */
  family: string;
}

export interface TextLine {
  text: string;
  x: number;
  /** The line's alphabetic baseline. */
  y: number;
}

export type SceneNode =
  | {
      type: 'group';
      x: number;
      y: number;
      /** Degrees clockwise about (cx, cy) in the group's own coordinates. */
      rotation: number;
      cx: number;
      cy: number;
      children: SceneNode[];
    }
  | { type: 'rect'; x: number; y: number; w: number; h: number; radius: number; fill: string | null; stroke: string | null; lineWidth: number }
  | {
      type: 'path';
      d: string;
      /** Stretches the path's own coordinates onto the item's box. */
      scaleX: number;
      scaleY: number;
      fill: string | null;
      stroke: string | null;
      lineWidth: number;
      strokeOpacity: number;
      /** Colour of a soft glow around the path, or null. */
      glow: string | null;
    }
  | { type: 'text'; lines: TextLine[]; font: SceneFont; color: string; anchor: 'start' | 'middle' }
  | { type: 'line'; x1: number; y1: number; x2: number; y2: number; color: string; width: number }
  | { type: 'image'; src: string; x: number; y: number; w: number; h: number };

/** Measures the drawn width of `text` in `font`, in canvas units. */
export type MeasureText = (text: string, font: SceneFont) => number;

export const UI_FAMILY = 'system-ui, -apple-system, sans-serif';

export function cssFont(font: SceneFont): string {
  return `${font.weight} ${font.size}px ${font.family}`;
}

/**
 * Greedy wrapping: words are added to a line while it fits; a word wider than the width stands
 * alone. A paragraph break of the text starts a new line.
 */
export function wrapText(text: string, width: number, font: SceneFont, measure: MeasureText): string[] {
  const lines: string[] = [];
  for (const paragraph of text.split(/\r?\n/)) {
    const words = paragraph.split(/\s+/).filter((word) => word !== '');
    let line = '';
    for (const word of words) {
      const candidate = line === '' ? word : `${line} ${word}`;
      if (line !== '' && measure(candidate, font) > width) {
        lines.push(line);
        line = word;
      } else {
        line = candidate;
      }
    }
    if (line !== '') lines.push(line);
  }
  return lines;
}

/** Lines drawn downward from a first baseline, one line height apart. */
export function placeLines(lines: string[], x: number, firstBaseline: number, lineHeight: number): TextLine[] {
  return lines.map((text, i) => ({ text, x, y: firstBaseline + i * lineHeight }));
}
