// The editable points of a free-standing arrow or line, with the stand-ins for records that lack them.

import type { Item, Point } from '../../document/types';

/** Arrow ends sit 24 units inside the box where they are not stored. */
const ARROW_INSET = 24;
/** The shape tool's own lines leave 8 units around their ends. */
const LINE_INSET = 8;

const middle = (a: Point, b: Point): Point => ({ x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 });

export interface ArrowPoints {
  start: Point;
  controls: Point[];
  end: Point;
}

export function arrowPoints(item: Item): ArrowPoints {
  const w = item.w ?? 0;
  const h = item.h ?? 0;
  const start = item.startPt ?? { x: item.x + ARROW_INSET, y: item.y + ARROW_INSET };
  const end = item.endPt ?? { x: item.x + w - ARROW_INSET, y: item.y + h - ARROW_INSET };
  return { start, end, controls: item.controlPoints ?? [middle(start, end)] };
}

const PATH_ENDS = /^\s*M\s*(-?[\d.]+)[\s,]+(-?[\d.]+)\s*L\s*(-?[\d.]+)[\s,]+(-?[\d.]+)/i;

/** A line's ends: stored, else the path's first move and line plus the position, else 8 inside the box's corners. */
export function lineEnds(item: Item): { start: Point; end: Point } {
  if (item.startPt && item.endPt) return { start: item.startPt, end: item.endPt };
  const match = item.d ? PATH_ENDS.exec(item.d) : null;
  if (match) {
    const [x1, y1, x2, y2] = match.slice(1).map(Number);
    return { start: { x: item.x + x1, y: item.y + y1 }, end: { x: item.x + x2, y: item.y + y2 } };
  }
  return {
    start: { x: item.x + LINE_INSET, y: item.y + LINE_INSET },
    end: { x: item.x + (item.w ?? 0) - LINE_INSET, y: item.y + (item.h ?? 0) - LINE_INSET },
  };
}

/** The points between each pair of consecutive points, where a new bend may be pulled out. */
export function midpoints(points: readonly Point[]): Point[] {
  return points.slice(1).map((point, index) => middle(points[index], point));
}
