// The marquee: a screen rectangle dragged over empty canvas that selects what it overlaps on release.

import { useSyncExternalStore } from 'react';
import { screenToWorld } from '../../store/viewMath';
import { editorStore } from '../canvasStore';
import { followPointer, type PointerStart } from '../gestures/followPointer';
import { marqueeSelection } from './selectionGeometry';

/** Travel, |dx| + |dy| in screen px, up to which a marquee is a click. */
const CLICK_TRAVEL_PX = 6;

export interface ScreenRect {
  left: number;
  top: number;
  width: number;
  height: number;
}

let shown: ScreenRect | null = null;
const listeners = new Set<() => void>();

function show(rect: ScreenRect | null): void {
  shown = rect;
  for (const listener of listeners) listener();
}

export function useMarqueeRect(): ScreenRect | null {
  return useSyncExternalStore(
    (listener) => {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    () => shown,
    () => shown,
  );
}

function spanned(start: PointerStart, x: number, y: number): ScreenRect {
  return {
    left: Math.min(start.clientX, x),
    top: Math.min(start.clientY, y),
    width: Math.abs(x - start.clientX),
    height: Math.abs(y - start.clientY),
  };
}

/** Starts a marquee at a press on empty canvas; Shift keeps the current selection as its base. */
export function startMarquee(start: PointerStart & { shiftKey: boolean }): void {
  const base = start.shiftKey ? editorStore.getState().selectedIds : [];
  let last = { clientX: start.clientX, clientY: start.clientY };
  followPointer(start, {
    onStep({ clientX, clientY }) {
      last = { clientX, clientY };
      show(spanned(start, clientX, clientY));
    },
    onEnd() {
      show(null);
      const state = editorStore.getState();
      const travel = Math.abs(last.clientX - start.clientX) + Math.abs(last.clientY - start.clientY);
      if (travel <= CLICK_TRAVEL_PX) {
        if (!start.shiftKey) state.select([]);
        return;
      }
      const a = screenToWorld(state, start.clientX, start.clientY);
      const b = screenToWorld(state, last.clientX, last.clientY);
      const area = { x: Math.min(a.x, b.x), y: Math.min(a.y, b.y), w: Math.abs(b.x - a.x), h: Math.abs(b.y - a.y) };
      state.select(marqueeSelection(state.items, area, base));
    },
  });
}
