// The four pens and the paths a freehand stroke becomes: a smoothed centre line for pen, marker and
// highlighter, a filled outline of varying width for the fountain pen. Points are in any one unit
// system (screen pixels while drawing, world units when finished).

import type { Point } from '../../document/types';
import type { PenType } from '../../store/types';

export interface Pen {
  label: string;
  widthFactor: number;
  opacity: number;
  /** Filled outline instead of a stroked centre line. */
  outline: boolean;
}

export const PENS: Record<PenType, Pen> = {
  pen: { label: 'Pen', widthFactor: 1, opacity: 1, outline: false },
  marker: { label: 'Marker', widthFactor: 2.1, opacity: 0.9, outline: false },
  highlighter: { label: 'Highlighter', widthFactor: 4.5, opacity: 0.35, outline: false },
  fountain: { label: 'Fountain', widthFactor: 1, opacity: 1, outline: true },
};

/** Any other pen name behaves as the plain pen. */
export function penOf(type: string): Pen {
  return Object.hasOwn(PENS, type) ? PENS[type as PenType] : PENS.pen;
}

/** A sampled point; `w` is the fountain pen's width there. */
export interface Sample extends Point {
  w?: number;
}

/** Samples closer than this to the previous one are dropped. */
export const MIN_SAMPLE_GAP = 1.2;
/** Sample spacing, in px, at which the fountain pen is at its thinnest. */
const FAST_SPACING = 16;

const num = (value: number) => String(Math.round(value * 100) / 100);
const pair = (p: Point) => `${num(p.x)} ${num(p.y)}`;

/**
 * Moves through the points with quadratic curves through each inner point's midpoints: move to
 * the first, curve with each inner point as control to its midpoint with the next, line to the last.
 */
function smoothed(points: readonly Point[]): string {
  let d = `M ${pair(points[0])}`;
  for (let i = 1; i <= points.length - 2; i++) {
    const mid = { x: (points[i].x + points[i + 1].x) / 2, y: (points[i].y + points[i + 1].y) / 2 };
    d += ` Q ${pair(points[i])} ${pair(mid)}`;
  }
  return `${d} L ${pair(points[points.length - 1])}`;
}

/** The centre-line path; a single point becomes a tiny segment so that its round cap shows. */
export function centreLinePath(points: readonly Point[]): string {
  if (points.length === 1) return `M ${pair(points[0])} L ${pair({ x: points[0].x + 0.01, y: points[0].y + 0.01 })}`;
  return smoothed(points);
}

/** The fountain pen's width for a new sample `distance` px after the previous one. */
export function fountainWidth(previous: number, distance: number, lineWidth: number): number {
  const target = lineWidth * (0.3 + 1.5 * (1 - Math.min(1, distance / FAST_SPACING)));
  const clamped = Math.min(1.9 * lineWidth, Math.max(0.22 * lineWidth, target));
  return previous + (clamped - previous) / 2;
}

/** A full circle of diameter `size` about the point. */
function circle(p: Point, size: number): string {
  const r = size / 2;
  return `M ${num(p.x - r)} ${num(p.y)} A ${num(r)} ${num(r)} 0 1 0 ${num(p.x + r)} ${num(p.y)} A ${num(r)} ${num(r)} 0 1 0 ${num(p.x - r)} ${num(p.y)} Z`;
}

/** The left and right edge points of a ribbon sample, across the direction from `before` to `after`. */
export function ribbonEdges(p: Sample, before: Point, after: Point): [Point, Point] {
  const dx = after.x - before.x;
  const dy = after.y - before.y;
  // A zero direction counts as length 1.
  const length = Math.hypot(dx, dy) || 1;
  const half = (p.w ?? 2) / 2;
  const nx = (-dy / length) * half;
  const ny = (dx / length) * half;
  return [
    { x: p.x + nx, y: p.y + ny },
    { x: p.x - nx, y: p.y - ny },
  ];
}

/** The fountain pen's filled ribbon: along the left edge, back along the right, closed. */
export function fountainOutline(points: readonly Sample[]): string {
  if (points.length === 1) return circle(points[0], points[0].w ?? 2);
  const left: Point[] = [];
  const right: Point[] = [];
  points.forEach((p, i) => {
    const [l, r] = ribbonEdges(p, points[Math.max(0, i - 1)], points[Math.min(points.length - 1, i + 1)]);
    left.push(l);
    right.push(r);
  });
  const back = smoothed(right.reverse()).replace(/^M/, 'L');
  return `${smoothed(left)} ${back} Z`;
}

/** The path of a stroke for its pen: outline or centre line. */
export function strokePath(points: readonly Sample[], pen: Pen): string {
  return pen.outline ? fountainOutline(points) : centreLinePath(points);
}

/** A filled circle of radius r centred in a 2r × 2r box. */
export function dotPath(r: number): string {
  return circle({ x: r, y: r }, 2 * r);
}
