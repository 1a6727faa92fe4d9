// Where no card element takes the press (far out, the overview draws the cards and their handles would
// be a pixel wide), a press near the middle of a card's side still starts a connection from that side.
// The handles are found from the store's items through the board's spatial index.

import { anchorPoint } from '../../document/connectionGeometry';
import { kindOf } from '../../document/itemKinds';
import type { Item, Point } from '../../document/types';
import type { HandleSide } from '../items/itemGestures';
import type { SpatialIndex } from '../items/spatialIndex';

/** Half the side of a handle's square press area, in world units, as the handle element has it. */
const HANDLE_REACH = 17;
/** Far out the press area keeps at least this half side on screen. */
const HANDLE_REACH_PX = 8;
const SIDES: readonly HandleSide[] = ['top', 'right', 'bottom', 'left'];
/** How far outside its card a handle sits. */
const HANDLE_OUTSET = kindOf({ kind: 'node' }).anchorOffset;

export interface HandleHit {
  item: Item;
  side: HandleSide;
}

/**
 * The card handle nearest `point` (world units) within reach at this zoom, of a card drawn above the
 * item at position `above` in the items array (-1: above nothing); of equally near ones the topmost.
 * Far out the reaches of neighbouring cards overlap, and the nearest handle is the one aimed at.
 */
export function handleAt(items: readonly Item[], index: SpatialIndex, point: Point, zoom: number, above: number): HandleHit | null {
  const reach = Math.max(HANDLE_REACH, HANDLE_REACH_PX / zoom);
  const grown = reach + HANDLE_OUTSET;
  const near = index.query({ left: point.x - grown, top: point.y - grown, right: point.x + grown, bottom: point.y + grown });
  let found: HandleHit | null = null;
  let nearest = reach;
  for (let k = near.length - 1; k >= 0 && near[k] > above; k--) {
    const item = items[near[k]];
    if (item.kind !== 'node') continue;
    for (const side of SIDES) {
      const handle = anchorPoint(item, side);
      const distance = Math.max(Math.abs(point.x - handle.x), Math.abs(point.y - handle.y));
      if (distance > nearest || (found && distance === nearest)) continue;
      found = { item, side };
      nearest = distance;
    }
  }
  return found;
}
