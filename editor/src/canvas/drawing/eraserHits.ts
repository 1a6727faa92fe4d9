// What the eraser takes at a world point: the topmost unlocked, shown item it hits (by its kind's
// rule), else a connection passing near the point. Items always go whole.

import { anchorPoint, connectionCurve } from '../../document/connectionGeometry';
import { gestureBox, intoItemFrame, type Box } from '../../document/itemBounds';
import { kindOf } from '../../document/itemKinds';
import type { Connection, Item, Point } from '../../document/types';
import { findItem } from '../../store/itemIndex';

/** The edge band of large shapes, in screen px. */
const EDGE_BAND_PX = 28;
/** Strokes are hit this far, in screen px, outside their box. */
const STROKE_REACH_PX = 12;
/** Shapes with either side under this many units are hit anywhere inside. */
const SMALL_SHAPE = 60;
const CONNECTION_MID_REACH = 24;
const CONNECTION_END_REACH = 20;

/** The zoom the eraser measures its screen distances with. */
const eraserZoom = (zoom: number) => Math.max(0.2, zoom);

/** The width of a large shape's band at this zoom, in world units. */
export function edgeBand(zoom: number): number {
  return EDGE_BAND_PX / eraserZoom(zoom);
}

function inside(box: Box, p: Point, margin = 0): boolean {
  return p.x >= box.x - margin && p.x <= box.x + box.w + margin && p.y >= box.y - margin && p.y <= box.y + box.h + margin;
}

function hits(item: Item, point: Point, zoom: number): boolean {
  const box = gestureBox(item);
  const p = intoItemFrame(point, box, item.rotation);
  switch (kindOf(item).eraserReach) {
    case 'box':
      return inside(box, p);
    case 'widened':
      return inside(box, p, STROKE_REACH_PX / eraserZoom(zoom));
    case 'outline': {
      if (!inside(box, p)) return false;
      if (box.w < SMALL_SHAPE || box.h < SMALL_SHAPE) return true;
      const band = edgeBand(zoom);
      return !inside({ x: box.x + band, y: box.y + band, w: box.w - 2 * band, h: box.h - 2 * band }, p);
    }
  }
}

export type EraserTarget = { item: Item } | { connection: Connection } | null;

export function eraserTarget(items: readonly Item[], connections: readonly Connection[], point: Point, zoom: number): EraserTarget {
  if (!Number.isFinite(point.x) || !Number.isFinite(point.y)) return null;
  for (let index = items.length - 1; index >= 0; index--) {
    const item = items[index];
    if (!item.locked && !item.hidden && hits(item, point, zoom)) return { item };
  }
  for (const connection of connections) {
    const from = findItem(items, connection.fromId);
    const to = findItem(items, connection.toId);
    if (!from || !to || from.hidden || to.hidden) continue;
    const a = anchorPoint(from, connection.fromSide, to);
    const b = anchorPoint(to, connection.toSide, from);
    const near = (p: Point, reach: number) => Math.hypot(p.x - point.x, p.y - point.y) <= reach;
    if (near(connectionCurve(a, b).mid, CONNECTION_MID_REACH) || near(a, CONNECTION_END_REACH) || near(b, CONNECTION_END_REACH))
      return { connection };
  }
  return null;
}
