// Screen state of the canvas that other layers read: Space held and drag panning in progress.

import { useSyncExternalStore } from 'react';

export interface GestureState {
  spaceHeld: boolean;
  panning: boolean;
}

let state: GestureState = { spaceHeld: false, panning: false };
const listeners = new Set<() => void>();

export function getGestureState(): GestureState {
  return state;
}

export function setGestureState(patch: Partial<GestureState>): void {
  const next = { ...state, ...patch };
  if (next.spaceHeld === state.spaceHeld && next.panning === state.panning) return;
  state = next;
  for (const listener of listeners) listener();
}

export function subscribeGestureState(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

/** For the drawing overlay and cursors: re-renders when Space or panning changes. */
export function useGestureState(): GestureState {
  return useSyncExternalStore(subscribeGestureState, getGestureState, getGestureState);
}
