// Undo, redo, and the end of a live gesture.

import type { Slice } from './context';
import { stepBack, stepForward } from './history';
import type { EditorFields, HistoryOperations } from './types';

const CLEARED_INTERACTION: Partial<EditorFields> = {
  selectedIds: [],
  selectedConnectionId: null,
  editingTextId: null,
  activeConnecting: null,
};

function sameEntries<T>(a: T[], b: T[]): boolean {
  return a.length === b.length && a.every((entry, index) => entry === b[index]);
}

export const historySlice: Slice<HistoryOperations> = ({ get, change, forgetGesture }) => ({
  commitHistory(before) {
    const { items, connections } = get();
    // Unchanged records stay the same objects, so identity tells whether the gesture did anything.
    if (sameEntries(before.items, items) && sameEntries(before.connections, connections)) {
      forgetGesture();
      return;
    }
    change({}, 'record', before);
  },

  undo() {
    const state = get();
    const step = stepBack(state, state);
    if (!step) return;
    forgetGesture();
    change({ ...step.restored, ...step.history, ...CLEARED_INTERACTION }, 'save');
  },

  redo() {
    const state = get();
    const step = stepForward(state, state);
    if (!step) return;
    forgetGesture();
    change({ ...step.restored, ...step.history, ...CLEARED_INTERACTION }, 'save');
  },
});
