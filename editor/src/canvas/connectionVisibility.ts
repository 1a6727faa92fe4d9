// Which connections may be drawn: both ends must name an item of the board, and neither may be
// hidden; and which of those pass near the view.

import { anchorPoint, curveBounds } from '../document/connectionGeometry';
import type { Connection, Item } from '../document/types';
import { findItem } from '../store/itemIndex';
import { overlaps } from './items/spatialIndex';
import type { Rect } from '../document/itemBounds';

export function drawableConnections(items: readonly Item[], connections: readonly Connection[]): Connection[] {
  const shown = new Set<string>();
  for (const item of items) if (!item.hidden) shown.add(item.id);
  return connections.filter((connection) => shown.has(connection.fromId) && shown.has(connection.toId));
}

/** The drawable connections whose curve may pass through `area`, and the one with id `keep`. */
export function connectionsNear(items: readonly Item[], drawable: readonly Connection[], area: Rect, keep: string | null): Connection[] {
  return drawable.filter((connection) => {
    if (connection.id === keep) return true;
    const from = findItem(items, connection.fromId)!;
    const to = findItem(items, connection.toId)!;
    return overlaps(curveBounds(anchorPoint(from, connection.fromSide, to), anchorPoint(to, connection.toSide, from)), area);
  });
}
