import type { Ref } from 'react';
import type { Item } from '../../document/types';
import type { Tool } from '../../store/types';
import { editorStore } from '../canvasStore';

export interface ItemViewProps {
  item: Item;
  selected: boolean;
  tool: Tool;
  /** The item's text (or a frame's label) is the editing target. */
  editing: boolean;
  /** Role of this item in a connection being dragged out. */
  connectRole: 'none' | 'source' | 'target';
  /** Goes on the item's root element: its position is written there directly when only that changes. */
  placeRef: Ref<HTMLDivElement>;
}

/** Hand and eraser make items inert: no hover, no palettes, no handles, no editing. */
export const isPassiveTool = (tool: Tool): boolean => tool === 'hand' || tool === 'eraser';

/** Selects the item alone and makes it (or its label) the editing target. */
export function beginEditing(target: string, itemId: string): void {
  const state = editorStore.getState();
  state.select([itemId]);
  state.setEditingTextId(target);
}

/** Ends editing after a commit, unless something else has become the editing target meanwhile. */
export function endEditing(target: string): void {
  const state = editorStore.getState();
  if (state.editingTextId === target) state.setEditingTextId(null);
}
