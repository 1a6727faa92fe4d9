// The canvas's own cursor, chosen from the tool and the gesture in progress.

import { useEffect } from 'react';
import { subscribeGestureState, getGestureState, type GestureState } from '../../canvas/viewport/gestureState';
import { useEditorStore } from '../../store/store';
import type { EditorStore } from '../../store/types';

type CursorInputs = Pick<EditorStore, 'tool' | 'drawShape' | 'penType'>;

export function canvasCursor(state: CursorInputs, gesture: GestureState): string {
  const named = (name: string) => `var(--korvo-cursor-${name})`;
  if (gesture.panning) return named('grabbing');
  if (gesture.spaceHeld || state.tool === 'hand') return named('grab');
  if (state.tool === 'eraser') return named('eraser');
  if (state.tool === 'draw') return named(state.drawShape === 'pen' ? state.penType : 'shape');
  if (state.tool === 'text') return named('text');
  return named('default');
}

export function bindCanvasCursor(
  root: HTMLElement,
  store: { getState(): EditorStore; subscribe(listener: (state: EditorStore, previous: EditorStore) => void): () => void },
): () => void {
  let shown = '';
  const write = () => {
    const next = canvasCursor(store.getState(), getGestureState());
    if (next !== shown) root.style.cursor = shown = next;
  };
  write();
  const stopStore = store.subscribe((state, previous) => {
    if (state.tool !== previous.tool || state.drawShape !== previous.drawShape || state.penType !== previous.penType) write();
  });
  const stopGesture = subscribeGestureState(write);
  return () => {
    stopStore();
    stopGesture();
  };
}

/** Keeps the cursor of the canvas root it is mounted in. */
export function CanvasCursor() {
  useEffect(() => bindCanvasCursor(document.getElementById('board')!, useEditorStore), []);
  return null;
}
