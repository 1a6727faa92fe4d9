// Which part of the board an export shows and at what scale.

import type { Item } from '../document/types';

export interface Region {
  x: number;
  y: number;
  width: number;
  height: number;
}

export interface TargetView {
  targetPanX: number;
  targetPanY: number;
  targetZoom: number;
}

const BOUNDING_MARGIN = 60;
const LONGEST_SIDE = 1600;
/** Items without a stored size are exported (and bounded) as 200 by 200. */
export const EXPORT_DEFAULT_SIZE = 200;

export function exportItemSize(item: Item): { w: number; h: number } {
  return { w: item.w || EXPORT_DEFAULT_SIZE, h: item.h || EXPORT_DEFAULT_SIZE };
}

/**
 * The window's area at the target view, or (when `matchView` is off and some item is visible) the
 * visible items' bounding box grown by 60 units on every side.
 */
export function exportRegion(items: readonly Item[], view: TargetView, windowSize: { width: number; height: number }, matchView: boolean): Region {
  const visible = items.filter((item) => !item.hidden);
  if (matchView || visible.length === 0) {
    return {
      x: -view.targetPanX / view.targetZoom,
      y: -view.targetPanY / view.targetZoom,
      width: windowSize.width / view.targetZoom,
      height: windowSize.height / view.targetZoom,
    };
  }
  let minX = Infinity;
  let minY = Infinity;
  let maxX = -Infinity;
  let maxY = -Infinity;
  for (const item of visible) {
    const { w, h } = exportItemSize(item);
    minX = Math.min(minX, item.x);
    minY = Math.min(minY, item.y);
    maxX = Math.max(maxX, item.x + w);
    maxY = Math.max(maxY, item.y + h);
  }
  return {
    x: minX - BOUNDING_MARGIN,
    y: minY - BOUNDING_MARGIN,
    width: maxX - minX + 2 * BOUNDING_MARGIN,
    height: maxY - minY + 2 * BOUNDING_MARGIN,
  };
}

/** Pixels per canvas unit of a still: the longer side at most 1600 pixels, small regions at 2×. */
export function stillScale(region: Region): number {
  return Math.min(2, LONGEST_SIDE / Math.max(1, region.width, region.height));
}

/** A GIF is never enlarged. */
export function gifScale(region: Region): number {
  return Math.min(1, stillScale(region));
}

export function pixelSize(region: Region, scale: number): { width: number; height: number } {
  return {
    width: Math.max(1, Math.round(region.width * scale)),
    height: Math.max(1, Math.round(region.height * scale)),
  };
}
