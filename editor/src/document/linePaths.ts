// Path geometry of the free-standing line and arrow shapes. The path is written in the item's own
// box coordinates, so the item stores the box as x, y, w, h (and svgW, svgH) next to `d`.

import type { ArrowCurveStyle, Point } from './types';

export interface PathBox {
  d: string;
  x: number;
  y: number;
  w: number;
  h: number;
}

const ARROW_MARGIN = 24;
const ARROW_MIN_SIZE = 20;
const LINE_MIN_SIZE = 16;
const HEAD_LENGTH = 14;
const HEAD_ANGLE = 0.42;

function num(value: number): string {
  return String(Math.round(value * 100) / 100);
}

function pt(p: Point): string {
  return `${num(p.x)} ${num(p.y)}`;
}

function boxAround(points: Point[], margin: number, minSize: number) {
  const xs = points.map((p) => p.x);
  const ys = points.map((p) => p.y);
  const x = Math.min(...xs) - margin;
  const y = Math.min(...ys) - margin;
  const w = Math.max(minSize, Math.max(...xs) + margin - x);
  const h = Math.max(minSize, Math.max(...ys) + margin - y);
  return { x, y, w, h };
}

function arrowHead(tip: Point, angle: number): string {
  const wing = (offset: number): Point => ({
    x: tip.x - HEAD_LENGTH * Math.cos(angle + offset),
    y: tip.y - HEAD_LENGTH * Math.sin(angle + offset),
  });
  return ` M ${pt(tip)} L ${pt(wing(-HEAD_ANGLE))} M ${pt(tip)} L ${pt(wing(HEAD_ANGLE))}`;
}

/** Uniform Catmull-Rom spline through the points, one cubic per segment. */
function roundedPath(p: Point[]): { d: string; angle: number } {
  let d = `M ${pt(p[0])}`;
  let angle = 0;
  for (let i = 0; i < p.length - 1; i++) {
    const u = p[i];
    const v = p[i + 1];
    const w = i > 0 ? p[i - 1] : { x: 2 * u.x - v.x, y: 2 * u.y - v.y };
    const x = i + 2 < p.length ? p[i + 2] : { x: 2 * v.x - u.x, y: 2 * v.y - u.y };
    const c1 = { x: u.x + (v.x - w.x) / 6, y: u.y + (v.y - w.y) / 6 };
    const c2 = { x: v.x - (x.x - u.x) / 6, y: v.y - (x.y - u.y) / 6 };
    d += ` C ${pt(c1)} ${pt(c2)} ${pt(v)}`;
    if (i === p.length - 2) {
      const far = Math.hypot(v.x - c2.x, v.y - c2.y) > 0.001;
      angle = far ? Math.atan2(v.y - c2.y, v.x - c2.x) : Math.atan2(v.y - u.y, v.x - u.x);
    }
  }
  return { d, angle };
}

function straightPath(p: Point[]): { d: string; angle: number } {
  const d =
    `M ${pt(p[0])}` +
    p
      .slice(1)
      .map((q) => ` L ${pt(q)}`)
      .join('');
  const last = p[p.length - 1];
  const before = p[p.length - 2];
  return { d, angle: Math.atan2(last.y - before.y, last.x - before.x) };
}

/** Arrow from start through the control points to end, with a two-stroke head at the end. */
export function arrowPath(start: Point, controls: Point[], end: Point, style: ArrowCurveStyle): PathBox {
  const points = [start, ...controls, end];
  const box = boxAround(points, ARROW_MARGIN, ARROW_MIN_SIZE);
  const local = points.map((p) => ({ x: p.x - box.x, y: p.y - box.y }));
  const body = style === 'sharp' || local.length < 3 ? straightPath(local) : roundedPath(local);
  return { ...box, d: body.d + arrowHead(local[local.length - 1], body.angle) };
}

/** Straight line between two points; the shape tool's first stroke uses a smaller margin. */
export function linePath(start: Point, end: Point, margin = 12): PathBox {
  const box = boxAround([start, end], margin, LINE_MIN_SIZE);
  const a = { x: start.x - box.x, y: start.y - box.y };
  const b = { x: end.x - box.x, y: end.y - box.y };
  return { ...box, d: `M ${pt(a)} L ${pt(b)}` };
}
