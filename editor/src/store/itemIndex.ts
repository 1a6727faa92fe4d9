// Finding items by id without scanning the board. Each items array gets its id-to-position map
// once; an operation that replaces items in place (same ids at the same positions, as moves do)
// hands the map on to the new array, so a gesture frame on a large board costs only its items.

import type { Item } from '../document/types';

/** null marks an array with a repeated id, where every copy must be found by a scan. */
const indexes = new WeakMap<readonly Item[], Map<string, number> | null>();

function buildIndex(items: readonly Item[]): Map<string, number> | null {
  const index = new Map<string, number>();
  for (let i = 0; i < items.length; i++) {
    if (index.has(items[i].id)) return null;
    index.set(items[i].id, i);
  }
  return index;
}

function indexOf(items: readonly Item[]): Map<string, number> | null {
  let index = indexes.get(items);
  if (index === undefined) {
    index = buildIndex(items);
    indexes.set(items, index);
  }
  return index;
}

/** The item with this id, found through the array's index (a scan where ids repeat). */
export function findItem(items: readonly Item[], id: string): Item | undefined {
  const index = indexOf(items);
  if (index === null) return items.find((item) => item.id === id);
  const position = index.get(id);
  return position === undefined ? undefined : items[position];
}

/** The item's position in the array, or -1. */
export function positionOf(items: readonly Item[], id: string): number {
  const index = indexOf(items);
  if (index === null) return items.findIndex((item) => item.id === id);
  return index.get(id) ?? -1;
}

/**
 * The items with each listed item passed through `update` (which returns the item itself when it
 * leaves it unchanged), or null when nothing changed.
 */
export function replaceItems(items: Item[], ids: Iterable<string>, update: (item: Item) => Item): Item[] | null {
  const index = indexOf(items);
  let next: Item[] | null = null;
  if (index === null) {
    const wanted = new Set(ids);
    for (let i = 0; i < items.length; i++) {
      if (!wanted.has(items[i].id)) continue;
      const replaced = update(items[i]);
      if (replaced === items[i]) continue;
      next ??= items.slice();
      next[i] = replaced;
    }
    return next;
  }
  for (const id of ids) {
    const i = index.get(id);
    if (i === undefined) continue;
    const current = (next ?? items)[i];
    const replaced = update(current);
    if (replaced === current) continue;
    next ??= items.slice();
    next[i] = replaced;
  }
  if (next) indexes.set(next, index);
  return next;
}
