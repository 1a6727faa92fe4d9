// Mouse-downs and double-clicks on the canvas that no item or control took, routed by tool.
// Drag panning has already had its chance (the canvas root tries it first).

import type { MouseEvent } from 'react';
import type { EditorHandle } from '../actions/types';
import { insideChromeOrControl } from '../chromeMark';
import { newTextBox, newTopicNode } from '../document/templates';
import { screenToWorld } from '../store/viewMath';

/** Gestures that start from an empty-canvas press; the selection and drawing code supplies them. */
export interface CanvasPressGestures {
  erase?(event: MouseEvent<HTMLElement>): void;
  marquee?(event: MouseEvent<HTMLElement>): void;
}

const EDITABLE_SELECTOR = '[contenteditable]:not([contenteditable="false"])';
const ITEM_SELECTOR = '.board-item';
const HALO_SELECTOR = '.node-halo';
const TEXT_FOCUS_FRAMES = 5;

function closest(target: EventTarget, selector: string): Element | null {
  return target instanceof Element ? target.closest(selector) : null;
}

/** Ends text editing when the press lands outside the text being edited. */
function leaveTextEditing(editor: EditorHandle, target: EventTarget): void {
  const focused = document.activeElement;
  if (!(focused instanceof HTMLElement) || !focused.matches(EDITABLE_SELECTOR)) return;
  focused.blur();
  if (!closest(target, EDITABLE_SELECTOR)) editor.getState().setEditingTextId(null);
}

/**
 * Selects the whole text of a new text item once its editable block exists and has taken the
 * focus (the block places its own caret when it does, so selecting earlier would be undone).
 */
function selectNewText(id: string, framesLeft = TEXT_FOCUS_FRAMES): void {
  requestAnimationFrame(() => {
    const block = document.querySelector<HTMLElement>(`[data-id="${CSS.escape(id)}"] ${EDITABLE_SELECTOR}`);
    const lastTry = framesLeft <= 1;
    if (block && (document.activeElement === block || lastTry)) {
      block.focus({ preventScroll: true });
      window.getSelection()?.selectAllChildren(block);
    } else if (!lastTry) {
      selectNewText(id, framesLeft - 1);
    }
  });
}

export function routeCanvasMouseDown(event: MouseEvent<HTMLElement>, editor: EditorHandle, gestures: CanvasPressGestures): void {
  const state = editor.getState();
  if (state.previewMode) return;
  leaveTextEditing(editor, event.target);
  if (insideChromeOrControl(event.target)) return;
  const left = event.button === 0;
  if (state.tool === 'eraser' && left) {
    gestures.erase?.(event);
    return;
  }
  // A node card's halo is a ring outside the card: a press there is on empty canvas.
  if (closest(event.target, ITEM_SELECTOR) && !closest(event.target, HALO_SELECTOR)) return;
  if (state.tool === 'select' && left) {
    gestures.marquee?.(event);
    return;
  }
  if (state.tool === 'text' && left) {
    // The press's default action would move the focus off the new text block again.
    event.preventDefault();
    const item = newTextBox(screenToWorld(state, event.clientX, event.clientY));
    state.addItem(item);
    state.setTool('select');
    state.setEditingTextId(item.id);
    selectNewText(item.id);
  }
}

export function routeCanvasDoubleClick(event: MouseEvent<HTMLElement>, editor: EditorHandle): void {
  const state = editor.getState();
  if (state.previewMode || insideChromeOrControl(event.target) || closest(event.target, ITEM_SELECTOR)) return;
  state.addItem(newTopicNode(screenToWorld(state, event.clientX, event.clientY)));
  state.setTool('select');
}
