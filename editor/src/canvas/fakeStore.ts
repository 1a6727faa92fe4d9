// Just enough of the editor store for the canvas bindings in unit tests: state, replacement and change
// notification.

import type { EditorStore } from '../store/types';

export function fakeStore(initial: Partial<EditorStore>) {
  let state = { zoom: 1, panX: 0, panY: 0, theme: 'dark', ...initial } as EditorStore;
  const listeners = new Set<(next: EditorStore, previous: EditorStore) => void>();
  return {
    getState: () => state,
    subscribe(listener: (next: EditorStore, previous: EditorStore) => void) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    set(patch: Partial<EditorStore>) {
      const previous = state;
      state = { ...state, ...patch };
      listeners.forEach((listener) => listener(state, previous));
    },
  };
}
