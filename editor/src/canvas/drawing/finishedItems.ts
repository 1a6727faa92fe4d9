// The items a finished drawing gesture adds: a freehand stroke (or a dot for a click) and the shapes
// of the shape tool. Input points are screen pixels; items are stored in world units.

import { newItemId } from '../../document/ids';
import { arrowPath, linePath } from '../../document/linePaths';
import type { Item, Point, ShapeKind } from '../../document/types';
import type { ViewFields } from '../../store/types';
import { dotPath, penOf, strokePath, type Sample } from './pens';

export interface Brush {
  penType: string;
  /** Screen pixels. */
  brushSize: number;
  brushColor: string;
}

type View = Pick<ViewFields, 'zoom' | 'panX' | 'panY'>;

/** Strokes and shapes treat zoom below 0.1 as 0.1, so that their widths stay finite. */
const drawingZoom = (zoom: number) => Math.max(0.1, zoom);
const toWorld = (view: View, p: Point, zoom: number): Point => ({ x: (p.x - view.panX) / zoom, y: (p.y - view.panY) / zoom });

/** Screen line width of the brush for its pen. */
export function lineWidth(brush: Brush): number {
  return brush.brushSize * penOf(brush.penType).widthFactor;
}

/** A click with a pen: a filled dot at least 1.5 screen px in radius. */
function dotItem(at: Point, brush: Brush, view: View): Item {
  const pen = penOf(brush.penType);
  const zoom = drawingZoom(view.zoom);
  const r = Math.max(1.5 / zoom, lineWidth(brush) / zoom / 2);
  const centre = toWorld(view, at, zoom);
  return {
    id: newItemId(),
    kind: 'stroke',
    d: dotPath(r),
    x: centre.x - r,
    y: centre.y - r,
    w: 2 * r,
    h: 2 * r,
    svgW: 2 * r,
    svgH: 2 * r,
    stroke: brush.brushColor,
    strokeWidth: 1 / zoom,
    strokeOpacity: pen.opacity,
    fill: brush.brushColor,
  };
}

/** The stroke item for the sampled screen points. */
export function strokeItem(samples: readonly Sample[], brush: Brush, view: View): Item {
  if (samples.length < 2) return dotItem(samples[0], brush, view);
  const pen = penOf(brush.penType);
  const zoom = drawingZoom(view.zoom);
  const width = lineWidth(brush) / zoom;
  const world = samples.map((sample) => ({ ...toWorld(view, sample, zoom), w: sample.w === undefined ? undefined : sample.w / zoom }));
  const grow = width / 2 + 4 / zoom;
  const left = Math.floor(Math.min(...world.map((p) => p.x)) - grow);
  const top = Math.floor(Math.min(...world.map((p) => p.y)) - grow);
  const w = Math.max(1, Math.ceil(Math.max(...world.map((p) => p.x)) + grow) - left);
  const h = Math.max(1, Math.ceil(Math.max(...world.map((p) => p.y)) + grow) - top);
  const local = world.map((p) => ({ x: p.x - left, y: p.y - top, w: p.w }));
  const item: Item = {
    id: newItemId(),
    kind: 'stroke',
    d: strokePath(local, pen),
    x: left,
    y: top,
    w,
    h,
    svgW: w,
    svgH: h,
    stroke: brush.brushColor,
    strokeOpacity: pen.opacity,
    fill: pen.outline ? brush.brushColor : 'none',
  };
  // The fountain ribbon is a filled outline, edged with the default line width.
  if (!pen.outline) item.strokeWidth = width;
  return item;
}

/** Shape drags shorter than this, in screen px, add nothing. */
export const MIN_SHAPE_DRAG = 6;
const SHAPE_MARGIN = 8;
const CLOSED: ReadonlySet<ShapeKind> = new Set(['rect', 'circle', 'oval']);

/** With Shift a rectangle or circle is square: both sides take the larger, keeping the direction. */
export function squared(start: Point, end: Point): Point {
  const side = Math.max(Math.abs(end.x - start.x), Math.abs(end.y - start.y));
  return { x: start.x + Math.sign(end.x - start.x || 1) * side, y: start.y + Math.sign(end.y - start.y || 1) * side };
}

export function rectRadius(w: number, h: number): number {
  return Math.min(20, Math.max(2, 0.18 * Math.min(w, h)));
}

const n = (value: number) => String(Math.round(value * 100) / 100);

/** A rounded rectangle from (x, y), four sides joined by quarter arcs. */
export function roundedRectPath(x: number, y: number, w: number, h: number): string {
  const r = Math.min(rectRadius(w, h), w / 2, h / 2);
  return [
    `M ${n(x + r)} ${n(y)}`,
    `L ${n(x + w - r)} ${n(y)}`,
    `A ${n(r)} ${n(r)} 0 0 1 ${n(x + w)} ${n(y + r)}`,
    `L ${n(x + w)} ${n(y + h - r)}`,
    `A ${n(r)} ${n(r)} 0 0 1 ${n(x + w - r)} ${n(y + h)}`,
    `L ${n(x + r)} ${n(y + h)}`,
    `A ${n(r)} ${n(r)} 0 0 1 ${n(x)} ${n(y + h - r)}`,
    `L ${n(x)} ${n(y + r)}`,
    `A ${n(r)} ${n(r)} 0 0 1 ${n(x + r)} ${n(y)}`,
    'Z',
  ].join(' ');
}

/** The ellipse inscribed in the rectangle, as two half arcs. */
export function ellipsePath(x: number, y: number, w: number, h: number): string {
  const rx = w / 2;
  const ry = h / 2;
  return `M ${n(x)} ${n(y + ry)} A ${n(rx)} ${n(ry)} 0 1 0 ${n(x + w)} ${n(y + ry)} A ${n(rx)} ${n(ry)} 0 1 0 ${n(x)} ${n(y + ry)} Z`;
}

export interface ShapeGeometry {
  d: string;
  x: number;
  y: number;
  w: number;
  h: number;
  extra: Partial<Item>;
}

/** The geometry of a shape between two points (same units in and out). */
export function shapeGeometry(shape: ShapeKind, start: Point, end: Point): ShapeGeometry {
  if (shape === 'arrow') {
    const middle = { x: (start.x + end.x) / 2, y: (start.y + end.y) / 2 };
    const path = arrowPath(start, [middle], end, 'rounded');
    return { ...path, extra: { startPt: start, endPt: end, controlPoints: [middle], arrowCurveStyle: 'rounded' } };
  }
  if (shape === 'line') return { ...linePath(start, end, SHAPE_MARGIN), extra: { startPt: start, endPt: end } };
  const x = Math.min(start.x, end.x) - SHAPE_MARGIN;
  const y = Math.min(start.y, end.y) - SHAPE_MARGIN;
  const spanW = Math.abs(end.x - start.x);
  const spanH = Math.abs(end.y - start.y);
  const body = shape === 'rect' ? roundedRectPath(SHAPE_MARGIN, SHAPE_MARGIN, spanW, spanH) : ellipsePath(SHAPE_MARGIN, SHAPE_MARGIN, spanW, spanH);
  return { d: body, x, y, w: spanW + 2 * SHAPE_MARGIN, h: spanH + 2 * SHAPE_MARGIN, extra: {} };
}

export interface ShapeChoice {
  shape: ShapeKind;
  filled: boolean;
  color: string;
}

/** The shape item for a drag between two screen points, or null for a drag under 6 px. */
export function shapeItem(choice: ShapeChoice, from: Point, to: Point, square: boolean, view: View): Item | null {
  if (Math.hypot(to.x - from.x, to.y - from.y) < MIN_SHAPE_DRAG) return null;
  const zoom = drawingZoom(view.zoom);
  const start = toWorld(view, from, zoom);
  let end = toWorld(view, to, zoom);
  if (square && (choice.shape === 'rect' || choice.shape === 'circle')) end = squared(start, end);
  const { d, x, y, w, h, extra } = shapeGeometry(choice.shape, start, end);
  return {
    id: newItemId(),
    kind: 'shape',
    shape: choice.shape,
    d,
    x,
    y,
    w,
    h,
    svgW: w,
    svgH: h,
    stroke: choice.color,
    strokeWidth: 2.5 / zoom,
    strokeOpacity: 1,
    fill: choice.filled && CLOSED.has(choice.shape) ? choice.color : 'none',
    ...extra,
  };
}
