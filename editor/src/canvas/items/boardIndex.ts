// One spatial index of the active board's items, shared by item mounting and the overview, kept in
// step with the store's items array by whichever of them asks first after a change.

import type { Item } from '../../document/types';
import { SpatialIndex } from './spatialIndex';
import type { Rect } from '../../document/itemBounds';

type ChangeListener = (areas: Rect[] | null) => void;

const index = new SpatialIndex();
let indexed: readonly Item[] | null = null;
const listeners = new Set<ChangeListener>();

/** The index, brought up to date with `items` (the store's current items). */
export function boardIndex(items: readonly Item[]): SpatialIndex {
  if (items !== indexed) {
    indexed = items;
    const areas = index.update(items);
    if (areas === null || areas.length > 0) for (const listener of listeners) listener(areas);
  }
  return index;
}

/** Calls `listener` with the areas whose drawing changed (null: everywhere) after each update. */
export function onBoardIndexChange(listener: ChangeListener): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}
