// The engine refuses to merge far-apart items into one composited layer (too much empty area per
// layer) and then gives each its own layer, which makes every moving frame re-layerise thousands of
// layers when the whole board is in view. One faint rectangle under all items, covering their extent,
// makes the items' layer dense again so they all share it.

import { drawnBox, gestureBox } from '../../document/itemBounds';
import type { Item } from '../../document/types';

const STEP = 2048;

export interface Extent {
  left: number;
  top: number;
  width: number;
  height: number;
}

/** How many shown items have each value of one edge, in steps. */
class StepTally {
  private readonly counts = new Map<number, number>();

  add(step: number, by: number): void {
    const count = (this.counts.get(step) ?? 0) + by;
    if (count === 0) this.counts.delete(step);
    else this.counts.set(step, count);
  }

  /** The lowest and highest step; NaN when an item's coordinates are unusable, ±Infinity when there are none. */
  least(): number {
    let least = Infinity;
    for (const step of this.counts.keys()) least = Math.min(least, step);
    return least;
  }

  most(): number {
    let most = -Infinity;
    for (const step of this.counts.keys()) most = Math.max(most, step);
    return most;
  }
}

/**
 * Follows the board's items arrays and gives each one's backing extent: the items' extent, rounded
 * out to 2048-unit steps so that most edits leave it unchanged. Each edge is kept as a tally of the
 * items' steps, so an array that replaces items in place (same ids at the same positions, as a move
 * of many items does every frame) costs only its replaced items, wherever they are.
 */
export function followBackingExtent(): (items: readonly Item[]) => Extent | null {
  let previous: readonly Item[] = [];
  let edges: StepTally[] = [];

  const count = (item: Item, by: number) => {
    if (item.hidden) return;
    const { x, y, w, h } = drawnBox(item) ?? gestureBox(item);
    const [left, top, right, bottom] = edges;
    left.add(Math.floor(x / STEP), by);
    top.add(Math.floor(y / STEP), by);
    right.add(Math.ceil((x + w) / STEP), by);
    bottom.add(Math.ceil((y + h) / STEP), by);
  };
  const recount = (items: readonly Item[]) => {
    edges = [new StepTally(), new StepTally(), new StepTally(), new StepTally()];
    for (const item of items) count(item, 1);
  };
  const update = (items: readonly Item[]) => {
    if (previous.length !== items.length) return recount(items);
    for (let i = 0; i < items.length; i++) {
      if (items[i] === previous[i]) continue;
      if (items[i].id !== previous[i].id) return recount(items);
      count(previous[i], -1);
      count(items[i], 1);
    }
  };

  recount([]);
  return (items) => {
    if (items !== previous) {
      update(items);
      previous = items;
    }
    const [left, top, right, bottom] = edges;
    const steps = [left.least(), top.least(), right.most(), bottom.most()];
    if (!steps.every(Number.isFinite)) return null;
    const [minX, minY, maxX, maxY] = steps.map((step) => step * STEP);
    return { left: minX - STEP, top: minY - STEP, width: maxX + STEP - (minX - STEP), height: maxY + STEP - (minY - STEP) };
  };
}
