// The overview is drawn in square tiles of 512 px at a power-of-two scale near the zoom. A tile is
// drawn once, from the items the spatial index finds in it, and then moved and scaled with the world
// layer like any item, so a frame only draws the tiles that have just come into view; drawing is
// spread over frames within a time budget. Tiles of the previous scale stay under the new ones
// until those are drawn, so zooming never shows a gap.

import type { Rect } from '../../document/itemBounds';

export const TILE_PX = 512;
const FINEST_SCALE = 1;
const COARSEST_SCALE = 2 ** -10;

/** Bitmap pixels per world unit for a zoom: the power of two at or above zoom × pixel ratio. */
export function tileScale(zoom: number, pixelRatio: number): number {
  const ratio = Number.isFinite(pixelRatio) && pixelRatio > 0 ? pixelRatio : 1;
  const wanted = 2 ** Math.ceil(Math.log2(zoom * ratio));
  return Math.min(FINEST_SCALE, Math.max(COARSEST_SCALE, wanted));
}

/**
 * The scale to draw at while the view moves: a zoom in keeps the tiles at hand, shown up to twice
 * their drawn size, instead of drawing the window afresh in the middle of the gesture; they are
 * drawn at the finer scale once the view rests. A zoom out cannot wait: it uncovers new ground.
 */
export function scaleWhileMoving(wanted: number, current: number | null): number {
  return current !== null && wanted > current && wanted <= current * 2 ? current : wanted;
}

export interface TileSpot {
  key: string;
  scale: number;
  /** The world area the tile covers. */
  area: Rect;
}

export function tileSpot(scale: number, column: number, row: number): TileSpot {
  const side = TILE_PX / scale;
  return {
    key: `${scale}:${column}:${row}`,
    scale,
    area: { left: column * side, top: row * side, right: (column + 1) * side, bottom: (row + 1) * side },
  };
}

/** The tiles at `scale` that meet `area`, nearest its middle first. */
export function tilesOver(area: Rect, scale: number): TileSpot[] {
  const side = TILE_PX / scale;
  const first = { column: Math.floor(area.left / side), row: Math.floor(area.top / side) };
  const last = { column: Math.floor(area.right / side), row: Math.floor(area.bottom / side) };
  const cx = (area.left + area.right) / 2;
  const cy = (area.top + area.bottom) / 2;
  const spots: TileSpot[] = [];
  for (let column = first.column; column <= last.column; column++) {
    for (let row = first.row; row <= last.row; row++) spots.push(tileSpot(scale, column, row));
  }
  const distance = (spot: TileSpot) => Math.hypot((spot.area.left + spot.area.right) / 2 - cx, (spot.area.top + spot.area.bottom) / 2 - cy);
  return spots.sort((a, b) => distance(a) - distance(b));
}
