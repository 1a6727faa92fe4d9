// Moving items: the box and every stored point of a line or arrow travel together, so that an
// arrow's anchors stay on the arrow after a move.

import type { Item, Point } from './types';

function shiftPoint(point: Point, dx: number, dy: number): Point {
  return { x: point.x + dx, y: point.y + dy };
}

export function shiftItem(item: Item, dx: number, dy: number): Item {
  const moved: Item = { ...item, x: item.x + dx, y: item.y + dy };
  if (item.startPt) moved.startPt = shiftPoint(item.startPt, dx, dy);
  if (item.endPt) moved.endPt = shiftPoint(item.endPt, dx, dy);
  if (item.controlPoints) moved.controlPoints = item.controlPoints.map((p) => shiftPoint(p, dx, dy));
  return moved;
}

/** Items are treated as 200 by 150 where a size is missing (fitting, hit testing). */
export function itemSize(item: Item): { w: number; h: number } {
  return { w: item.w || 200, h: item.h || 150 };
}
