// How item presses reach the selection, drag and connection logic. The canvas supplies a provider
// with the editor's announcements; without one, presses still select, drag and connect.

import { createContext, type MouseEvent } from 'react';
import type { AnchorSide, Item } from '../../document/types';
import { itemPresses } from '../selection/itemPress';

export type HandleSide = Exclude<AnchorSide, 'auto'>;

export interface ItemGestures {
  /** A left-button press on an item's body. It is not consumed: the canvas root still sees it. */
  pressItem(event: MouseEvent, item: Item): void;
  /** A press on one of a node card's connection handles; consumed. */
  pressHandle(event: MouseEvent, item: Item, side: HandleSide): void;
}

export const ItemGesturesContext = createContext<ItemGestures>(itemPresses(() => {}));
