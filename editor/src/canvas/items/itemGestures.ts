// How item presses reach the selection, drag and connection logic. The canvas supplies a provider;
// the default selects the pressed item and starts connections from handles.

import { createContext, type MouseEvent } from 'react';
import { anchorPoint } from '../../document/connectionGeometry';
import type { AnchorSide, Item } from '../../document/types';
import { editorStore } from '../canvasStore';

export type HandleSide = Exclude<AnchorSide, 'auto'>;

export interface ItemGestures {
  /** A left-button press on an item's body. It is not consumed: the canvas root still sees it. */
  pressItem(event: MouseEvent, item: Item): void;
  /** A press on one of a node card's connection handles; consumed. */
  pressHandle(event: MouseEvent, item: Item, side: HandleSide): void;
}

const PASSIVE_TOOLS = new Set(['hand', 'eraser']);

export const selectOnPress: ItemGestures = {
  pressItem(event, item) {
    const state = editorStore.getState();
    if (event.button !== 0 || item.locked || PASSIVE_TOOLS.has(state.tool)) return;
    if (!state.selectedIds.includes(item.id)) state.select([item.id]);
  },
  pressHandle(event, item, side) {
    const state = editorStore.getState();
    if (event.button !== 0 || PASSIVE_TOOLS.has(state.tool)) return;
    event.stopPropagation();
    event.preventDefault();
    const anchor = anchorPoint(item, side);
    state.startConnecting(item.id, side, anchor.x, anchor.y);
  },
};

export const ItemGesturesContext = createContext<ItemGestures>(selectOnPress);
