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
