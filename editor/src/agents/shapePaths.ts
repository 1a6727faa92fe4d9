// The geometry of shapes that agents add: a path in the shape's own w by h box, or for arrows the
// same path and box the shape tool gives an arrow drawn across the box.

import { arrowGeometry } from '../store/lineShapesSlice';
import type { Item, Point, ShapeKind } from '../document/types';

const LINE_INSET = 8;

const n = (value: number) => String(Math.round(value * 100) / 100);

function ellipse(w: number, h: number): string {
  const rx = w / 2;
  const ry = h / 2;
  return `M 0 ${n(ry)} A ${n(rx)} ${n(ry)} 0 1 0 ${n(w)} ${n(ry)} A ${n(rx)} ${n(ry)} 0 1 0 0 ${n(ry)} Z`;
}

function roundedRect(w: number, h: number): string {
  const r = Math.min(20, Math.max(4, 0.18 * Math.min(w, h)));
  return (
    `M ${n(r)} 0 H ${n(w - r)} A ${n(r)} ${n(r)} 0 0 1 ${n(w)} ${n(r)} V ${n(h - r)} ` +
    `A ${n(r)} ${n(r)} 0 0 1 ${n(w - r)} ${n(h)} H ${n(r)} A ${n(r)} ${n(r)} 0 0 1 0 ${n(h - r)} ` +
    `V ${n(r)} A ${n(r)} ${n(r)} 0 0 1 ${n(r)} 0 Z`
  );
}

function line(w: number, h: number): string {
  return `M ${n(LINE_INSET)} ${n(h / 2)} L ${n(w - LINE_INSET)} ${n(h / 2)}`;
}

/** The shape kind an agent's `shape` value stands for; unknown values draw a rectangle. */
export function shapeKind(value: string): ShapeKind {
  return (['rect', 'circle', 'oval', 'line', 'arrow'] as const).find((kind) => kind === value) ?? 'rect';
}

/** The geometry fields of a shape whose box has its top-left at `at` and the size w by h. */
export function shapeGeometry(kind: ShapeKind, at: Point, w: number, h: number): Partial<Item> {
  if (kind === 'arrow') {
    const start = { x: at.x, y: at.y + h / 2 };
    const end = { x: at.x + w, y: at.y + h / 2 };
    const centre = { x: at.x + w / 2, y: at.y + h / 2 };
    return arrowGeometry(start, end, [centre], 'rounded');
  }
  const d = kind === 'circle' || kind === 'oval' ? ellipse(w, h) : kind === 'line' ? line(w, h) : roundedRect(w, h);
  return { x: at.x, y: at.y, w, h, svgW: w, svgH: h, d };
}
