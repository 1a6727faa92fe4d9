// How each item kind is drawn into an exported picture, in the item's own box coordinates
// (0, 0) to (w, h). The kind table names the drawing of each kind.

import { shapeLabelInk, stickyInk } from '../canvas/items/readableText';
import { listLines } from './listLines';
import { placeLines, UI_FAMILY, wrapText, type MeasureText, type SceneNode } from './sceneNodes';
import { ACCENT_COLOR, type Item, type Theme } from './types';

export interface KindDrawingContext {
  theme: Theme;
  measure: MeasureText;
  w: number;
  h: number;
}

export type KindDrawing = (item: Item, ctx: KindDrawingContext) => SceneNode[];

const byTheme = (theme: Theme, light: string, dark: string) => (theme === 'light' ? light : dark);
const CLOSED_SHAPES = new Set(['rect', 'circle', 'oval']);

export function drawNodeCard(item: Item, { theme, measure, w, h }: KindDrawingContext): SceneNode[] {
  const titleFont = { weight: 700, size: 13, family: UI_FAMILY };
  const bodyFont = { weight: 400, size: 12, family: UI_FAMILY };
  const width = w - 24;
  return [
    { type: 'rect', x: 0, y: 0, w, h, radius: 14, fill: byTheme(theme, '#ffffff', '#14141c'), stroke: item.color || ACCENT_COLOR, lineWidth: 1.5 },
    {
      type: 'text',
      lines: placeLines(wrapText(item.title || 'Central Topic', width, titleFont, measure), 12, 22, 16),
      font: titleFont,
      color: byTheme(theme, '#09090b', '#ffffff'),
      anchor: 'start',
    },
    {
      type: 'text',
      lines: placeLines(wrapText(item.text ?? '', width, bodyFont, measure), 12, 42, 18),
      font: bodyFont,
      color: byTheme(theme, '#27272a', '#d4d4d8'),
      anchor: 'start',
    },
  ];
}

export function drawStickyNote(item: Item, { measure, w, h }: KindDrawingContext): SceneNode[] {
  const bg = item.bg || '#FFF7AE';
  const font = { weight: 500, size: 16, family: UI_FAMILY };
  return [
    { type: 'rect', x: 0, y: 0, w, h, radius: 14, fill: bg, stroke: null, lineWidth: 0 },
    // Dark notes get light ink, as on the canvas, so their text stays readable.
    {
      type: 'text',
      lines: placeLines(wrapText(item.text ?? '', w - 28, font, measure), 14, 28, 22),
      font,
      color: stickyInk(bg).text,
      anchor: 'start',
    },
  ];
}

/** A family name goes between double quotes; quotes and backslashes inside it would end the string. */
function familyList(family: string | undefined): string {
  const name = (family ?? '').replace(/["\\]/g, '').trim();
  return name === '' ? UI_FAMILY : `"${name}", ${UI_FAMILY}`;
}

export function drawTextBlock(item: Item, { theme, measure, w }: KindDrawingContext): SceneNode[] {
  const size = item.fontSize || 24;
  const font = { weight: item.bold ? 700 : 600, size, family: familyList(item.fontFamily) };
  const width = Math.max(w, 200);
  const color = item.color || byTheme(theme, '#09090b', '#ffffff');
  const list = item.html ? listLines(item.html) : null;
  const lines = placeLines(wrapText(list ? list.join('\n') : (item.text ?? ''), width, font, measure), 4, size, 1.3 * size);
  const nodes: SceneNode[] = [];
  if (item.highlight) {
    nodes.push({ type: 'rect', x: 0, y: 4, w: width, h: 1.4 * size, radius: 6, fill: item.highlight, stroke: null, lineWidth: 0 });
  }
  nodes.push({ type: 'text', lines, font, color, anchor: 'start' });
  const rule = Math.max(1, 0.08 * size);
  for (const line of lines) {
    const length = Math.min(measure(line.text, font), width);
    if (item.underline) nodes.push({ type: 'line', x1: line.x, y1: line.y + 3, x2: line.x + length, y2: line.y + 3, color, width: rule });
    if (item.strike) {
      const y = line.y - 0.32 * size;
      nodes.push({ type: 'line', x1: line.x, y1: y, x2: line.x + length, y2: y, color, width: rule });
    }
  }
  return nodes;
}

export function drawPicture(item: Item, { w, h }: KindDrawingContext): SceneNode[] {
  return item.src ? [{ type: 'image', src: item.src, x: 0, y: 0, w, h }] : [];
}

const paint = (value: string | undefined) => (value && value !== 'none' && value !== 'transparent' ? value : null);

/** The path as the canvas shows it: its own coordinates stretched onto the box. */
export function drawVectorPath(item: Item, ctx: KindDrawingContext): SceneNode[] {
  if (!item.d) return [];
  const { w, h, theme, measure } = ctx;
  const fill = paint(item.fill);
  const stroke = paint(item.stroke);
  const nodes: SceneNode[] = [
    {
      type: 'path',
      d: item.d,
      scaleX: w / Math.max(1, item.svgW || w),
      scaleY: h / Math.max(1, item.svgH || h),
      fill,
      stroke,
      lineWidth: item.strokeWidth ?? 1,
      strokeOpacity: item.strokeOpacity ?? 1,
      glow: item.glow ? (stroke ?? fill) : null,
    },
  ];
  if (item.kind === 'shape' && CLOSED_SHAPES.has(item.shape ?? '') && item.text) {
    const font = { weight: 500, size: 18, family: UI_FAMILY };
    const lines = wrapText(item.text, w - 28, font, measure);
    // The block of lines is centred vertically; each baseline sits a third of the size below its line's middle.
    const first = h / 2 - ((lines.length - 1) * 22) / 2 + 0.35 * font.size;
    nodes.push({ type: 'text', lines: placeLines(lines, w / 2, first, 22), font, color: shapeLabelInk(item.fill, theme), anchor: 'middle' });
  }
  return nodes;
}
