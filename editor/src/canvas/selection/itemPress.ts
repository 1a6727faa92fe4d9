// What a left press on an item does (click, Shift-click, then a drag of the selection), and a press
// on a node card's connection handle. Items hand their presses here through ItemGesturesContext;
// far out, the overview bitmap finds the item under the pointer from the store and does the same.

import type { MouseEvent } from 'react';
import type { Item } from '../../document/types';
import { findItem } from '../../store/itemIndex';
import { editorStore } from '../canvasStore';
import { startConnectionDrag, type Announce } from '../connections/connectionDrag';
import type { ItemGestures } from '../items/itemGestures';
import { getGestureState } from '../viewport/gestureState';
import { frameContents, visibleSelection } from './selectionGeometry';
import { startMove } from './transformGestures';

const EDITABLE_SELECTOR = '[contenteditable]:not([contenteditable="false"])';

/** Tools under which items take no presses: they pan, erase or draw instead. */
const PASSIVE_TOOLS = new Set(['hand', 'eraser', 'draw']);

/** Blurs (and so commits) a focused text block the press is not inside. */
export function leaveFocusedText(target: EventTarget | null): void {
  const focused = document.activeElement;
  if (!(focused instanceof HTMLElement) || !focused.matches(EDITABLE_SELECTOR)) return;
  if (target instanceof Node && focused.contains(target)) return;
  focused.blur();
}

function pressable(event: MouseEvent): boolean {
  const { tool } = editorStore.getState();
  // With Space held a left drag pans, over items too.
  return event.button === 0 && !PASSIVE_TOOLS.has(tool) && !getGestureState().spaceHeld;
}

/**
 * The item as the store holds it now. An element moved by a position-only change keeps the item
 * it was last drawn with (see ItemView), so its handlers may hand in an older position.
 */
const current = (item: Item) => findItem(editorStore.getState().items, item.id);

export function pressItem(event: MouseEvent, pressed: Item): void {
  const item = current(pressed);
  if (!item || item.locked || !pressable(event)) return;
  leaveFocusedText(event.target);
  const state = editorStore.getState();
  if (state.tool !== 'select') state.setTool('select');

  const selected = state.selectedIds.includes(item.id);
  let ids = state.selectedIds;
  if (event.shiftKey && selected) {
    state.select(ids.filter((id) => id !== item.id));
    return;
  }
  if (event.shiftKey) ids = [...ids, item.id];
  else if (!selected) ids = [item.id];
  if (ids !== state.selectedIds) state.select(ids);

  const { items } = editorStore.getState();
  const moving = visibleSelection(items, ids);
  if (item.kind === 'board') moving.push(...frameContents(item, items));
  startMove(event, moving);
}

export function itemPresses(announce: Announce): ItemGestures {
  return {
    pressItem,
    pressHandle(event, pressed, side) {
      const item = current(pressed);
      if (!item || !pressable(event)) return;
      event.stopPropagation();
      event.preventDefault();
      startConnectionDrag(event, item, side, announce);
    },
  };
}
