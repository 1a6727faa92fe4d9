// The positions of a running move that has not reached the store yet. While a drag moves its items
// as one group (see dragGroup.ts) the store keeps their starting positions until the drop, so the
// layers that draw from the document (the selection frame, the connections) read the moved items
// through here. Kept outside the store, whose changes would reach every subscriber each frame.

import { useSyncExternalStore } from 'react';
import type { Item, Point } from '../../document/types';

export type LivePositions = ReadonlyMap<string, Point>;

let live: LivePositions | null = null;
/** Moved copies of stored items, kept while their live position holds so memoised views stay put. */
let copies = new WeakMap<Item, Item>();
const listeners = new Set<() => void>();

export function setLivePositions(positions: LivePositions | null): void {
  if (positions === live) return;
  live = positions;
  if (!positions) copies = new WeakMap();
  for (const listener of listeners) listener();
}

export function getLivePositions(): LivePositions | null {
  return live;
}

/** Calls `listener` after each change of the live positions; returns the unsubscribing function. */
export function subscribeLivePositions(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export function useLivePositions(): LivePositions | null {
  return useSyncExternalStore(
    subscribeLivePositions,
    () => live,
    () => live,
  );
}

/** `item` where the running move shows it: the same object when it is not moving or has not moved. */
export function placedItem(item: Item, positions: LivePositions | null): Item {
  const at = positions?.get(item.id);
  if (!at || (at.x === item.x && at.y === item.y)) return item;
  const kept = copies.get(item);
  if (kept && kept.x === at.x && kept.y === at.y) return kept;
  const moved = { ...item, x: at.x, y: at.y };
  copies.set(item, moved);
  return moved;
}
