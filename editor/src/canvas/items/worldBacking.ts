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

/** The items' extent, rounded out to 2048-unit steps so that most edits leave it unchanged. */
export function backingExtent(items: readonly Item[]): Extent | null {
  let minX = Infinity;
  let minY = Infinity;
  let maxX = -Infinity;
  let maxY = -Infinity;
  for (const item of items) {
    if (item.hidden) continue;
    const { x, y, w, h } = drawnBox(item) ?? gestureBox(item);
    minX = Math.min(minX, x);
    minY = Math.min(minY, y);
    maxX = Math.max(maxX, x + w);
    maxY = Math.max(maxY, y + h);
  }
  if (!Number.isFinite(minX + minY + maxX + maxY)) return null;
  const left = Math.floor(minX / STEP) * STEP - STEP;
  const top = Math.floor(minY / STEP) * STEP - STEP;
  return { left, top, width: Math.ceil(maxX / STEP) * STEP + STEP - left, height: Math.ceil(maxY / STEP) * STEP + STEP - top };
}
