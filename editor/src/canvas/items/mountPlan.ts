// Which items to keep as elements for a view. Only items within a margin of the window are mounted,
// so a frame's cost follows what is on screen and not the board's size; the margin lets a pan of a
// screen go by before anything has to mount. Far out, or where the window holds more items than the
// budget, none are: the overview draws them instead.

import type { Item } from '../../document/types';
import { OVERVIEW_LEVEL } from '../viewport/worldTransform';
import { itemReach, overlaps, type SpatialIndex } from './spatialIndex';
import type { Rect } from '../../document/itemBounds';

export interface ViewBox {
  zoom: number;
  panX: number;
  panY: number;
  width: number;
  height: number;
}

/** More elements than this in one view cost more per frame than the overview does. */
export const MOUNT_BUDGET = 800;
/** The margin on every side, as a share of the window's larger side. */
export const MARGIN_SHARE = 1;
/** Tighter margins tried, in order, when the full one holds more than the budget. */
const CROWDED_MARGIN_SHARES = [0.25, 0];

/** The world rectangle the window shows, widened by `margin` px on every side. */
export function windowArea(view: ViewBox, margin = 0): Rect {
  return {
    left: (-margin - view.panX) / view.zoom,
    top: (-margin - view.panY) / view.zoom,
    right: (view.width + margin - view.panX) / view.zoom,
    bottom: (view.height + margin - view.panY) / view.zoom,
  };
}

export interface MountTarget {
  /** The area all of whose items are mounted once the plan is done; null when the overview stands in. */
  area: Rect | null;
  /** Indices of the items to mount, in drawing order. */
  indices: number[];
}

export function isFarOut(zoom: number): boolean {
  return zoom < OVERVIEW_LEVEL.below;
}

/** The items to mount for this view (held items aside). */
export function mountTarget(view: ViewBox, index: SpatialIndex): MountTarget {
  if (isFarOut(view.zoom)) return { area: null, indices: [] };
  const side = Math.max(view.width, view.height);
  for (const share of [MARGIN_SHARE, ...CROWDED_MARGIN_SHARES]) {
    const area = windowArea(view, share * side);
    const indices = index.query(area);
    if (indices.length <= MOUNT_BUDGET) return { area, indices };
  }
  return { area: null, indices: [] };
}

/**
 * Orders items waiting to mount: those the window shows first, then outwards from its middle, so
 * the picture fills in before the margin does.
 */
export function arrivalOrder(items: readonly Item[], view: ViewBox): Item[] {
  const shown = windowArea(view);
  const cx = (shown.left + shown.right) / 2;
  const cy = (shown.top + shown.bottom) / 2;
  const rank = (item: Item) => {
    const reach = itemReach(item);
    const distance = reach ? Math.hypot((reach.left + reach.right) / 2 - cx, (reach.top + reach.bottom) / 2 - cy) : 0;
    return (reach === null || overlaps(reach, shown) ? 0 : 1e15) + distance;
  };
  return items
    .map((item) => ({ item, rank: rank(item) }))
    .sort((a, b) => a.rank - b.rank)
    .map(({ item }) => item);
}
