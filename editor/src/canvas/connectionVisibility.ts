// Which connections may be drawn: both ends must name an item of the board, and neither may be hidden.

import type { Connection, Item } from '../document/types';

export function drawableConnections(items: readonly Item[], connections: readonly Connection[]): Connection[] {
  const shown = new Set<string>();
  for (const item of items) if (!item.hidden) shown.add(item.id);
  return connections.filter((connection) => shown.has(connection.fromId) && shown.has(connection.toId));
}
