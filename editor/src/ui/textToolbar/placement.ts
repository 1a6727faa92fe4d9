// Where the text toolbar sits: centred above the item, kept 300 px from the window's sides, and
// below the item when above would come closer than 70 px to the window's top.

import type { Item } from '../../document/types';
import type { ViewFields } from '../../store/types';

export type ViewPlace = Pick<ViewFields, 'zoom' | 'panX' | 'panY'>;

const SIDE_MARGIN = 300;
const GAP_ABOVE = 52;
const MIN_TOP = 70;
const GAP_BELOW = 12;

export function toolbarPlacement(item: Item, view: ViewPlace, windowWidth: number): { centreX: number; top: number } {
  const width = item.w || 240;
  const height = item.h || 60;
  const left = item.x * view.zoom + view.panX;
  const top = item.y * view.zoom + view.panY;
  const centre = left + (width * view.zoom) / 2;
  const centreX = Math.min(Math.max(centre, SIDE_MARGIN), windowWidth - SIDE_MARGIN);
  const above = top - GAP_ABOVE;
  return { centreX, top: above < MIN_TOP ? top + height * view.zoom + GAP_BELOW : above };
}
