// Where a connection meets its items and the curve it draws between them. Connections store no
// geometry: the canvas, export and agent commands recompute both from the items' current boxes, so
// a connection follows its ends wherever they move.

import { sizeOr } from './itemBounds';
import { kindOf } from './itemKinds';
import type { AnchorSide, Item, Point } from './types';

export type FixedSide = Exclude<AnchorSide, 'auto'>;

export interface Anchor extends Point {
  side: FixedSide;
}

export interface ConnectionCurve {
  /** One cubic Bézier from the first anchor to the second, in world units. */
  d: string;
  /** The curve's point at t = 0.5: where the label sits and what the eraser aims at. */
  mid: Point;
}

const MIN_HANDLE = 30;
const MAX_HANDLE = 180;
const HANDLE_SHARE = 0.45;

const OUTWARD: Record<FixedSide, Point> = {
  top: { x: 0, y: -1 },
  right: { x: 1, y: 0 },
  bottom: { x: 0, y: 1 },
  left: { x: -1, y: 0 },
};

/** Records from disk may carry any side text; whatever is not a known side counts as "right". */
export function fixedSide(side: string): FixedSide {
  return side === 'top' || side === 'bottom' || side === 'left' ? side : 'right';
}

/** The centre an automatic side is aimed at; the far item's stand-in size differs from the near one's. */
function facingCentre(item: Item): Point {
  const { w, h } = sizeOr(item, kindOf(item).facing);
  return { x: item.x + w / 2, y: item.y + h / 2 };
}

/** Decides "auto" by the larger of the horizontal and vertical distance to the opposite centre. */
function facingSide(centre: Point, opposite: Item | undefined): FixedSide {
  if (!opposite) return 'right';
  const target = facingCentre(opposite);
  const dx = target.x - centre.x;
  const dy = target.y - centre.y;
  if (Math.abs(dx) >= Math.abs(dy)) return dx >= 0 ? 'right' : 'left';
  return dy >= 0 ? 'bottom' : 'top';
}

/** The point where a connection meets `item` on `side`; "auto" faces `opposite`. */
export function anchorPoint(item: Item, side: AnchorSide, opposite?: Item): Anchor {
  const kind = kindOf(item);
  const { w, h } = sizeOr(item, kind.anchor);
  const centre = { x: item.x + w / 2, y: item.y + h / 2 };
  const resolved = side === 'auto' ? facingSide(centre, opposite) : fixedSide(side);
  // A node card's handles sit outside its box, and connections start where the handles are.
  const m = kind.anchorOffset;
  switch (resolved) {
    case 'top':
      return { x: centre.x, y: item.y - m, side: resolved };
    case 'bottom':
      return { x: centre.x, y: item.y + h + m, side: resolved };
    case 'left':
      return { x: item.x - m, y: centre.y, side: resolved };
    case 'right':
      return { x: item.x + w + m, y: centre.y, side: resolved };
  }
}

/** How far each control point reaches out of its anchor: short curves stay round, long ones stay tight. */
export function handleLength(a: Point, b: Point): number {
  return Math.min(MAX_HANDLE, Math.max(MIN_HANDLE, HANDLE_SHARE * Math.hypot(b.x - a.x, b.y - a.y)));
}

function outward(anchor: Anchor, length: number): Point {
  const direction = OUTWARD[anchor.side];
  return { x: anchor.x + direction.x * length, y: anchor.y + direction.y * length };
}

/** A box holding the whole curve between two anchors: that of its end and control points. */
export function curveBounds(a: Anchor, b: Anchor): { left: number; top: number; right: number; bottom: number } {
  const length = handleLength(a, b);
  const points = [a, outward(a, length), outward(b, length), b];
  const xs = points.map((point) => point.x);
  const ys = points.map((point) => point.y);
  return { left: Math.min(...xs), top: Math.min(...ys), right: Math.max(...xs), bottom: Math.max(...ys) };
}

/** The curve leaves `a` and enters `b` at right angles to their sides. */
export function connectionCurve(a: Anchor, b: Anchor): ConnectionCurve {
  const length = handleLength(a, b);
  const c1 = outward(a, length);
  const c2 = outward(b, length);
  return {
    d: `M ${a.x} ${a.y} C ${c1.x} ${c1.y} ${c2.x} ${c2.y} ${b.x} ${b.y}`,
    mid: { x: (a.x + 3 * c1.x + 3 * c2.x + b.x) / 8, y: (a.y + 3 * c1.y + 3 * c2.y + b.y) / 8 },
  };
}
