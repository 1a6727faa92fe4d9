// Undo and redo stacks: whole-board snapshots that share unchanged items with the live state.

import type { Connection, Item } from '../document/types';
import type { HistoryFields } from './types';

export const HISTORY_LIMIT = 20;

interface BoardContent {
  items: Item[];
  connections: Connection[];
}

/** A new undo step holding `before`; the redo steps are gone. */
export function pushUndo(history: HistoryFields, before: BoardContent): HistoryFields {
  return {
    past: [...history.past, before.items].slice(-HISTORY_LIMIT),
    pastConnections: [...history.pastConnections, before.connections].slice(-HISTORY_LIMIT),
    future: [],
    futureConnections: [],
  };
}

export const EMPTY_HISTORY: HistoryFields = { past: [], pastConnections: [], future: [], futureConnections: [] };

/** Undo: the last step becomes live, and the live content goes to the front of the redo stack. */
export function stepBack(history: HistoryFields, live: BoardContent): { history: HistoryFields; restored: BoardContent } | null {
  const last = history.past.length - 1;
  if (last < 0) return null;
  return {
    restored: { items: history.past[last], connections: history.pastConnections[last] },
    history: {
      past: history.past.slice(0, last),
      pastConnections: history.pastConnections.slice(0, last),
      future: [live.items, ...history.future].slice(0, HISTORY_LIMIT),
      futureConnections: [live.connections, ...history.futureConnections].slice(0, HISTORY_LIMIT),
    },
  };
}

/** Redo: the first redo step becomes live, and the live content is pushed as an undo step. */
export function stepForward(history: HistoryFields, live: BoardContent): { history: HistoryFields; restored: BoardContent } | null {
  if (history.future.length === 0) return null;
  return {
    restored: { items: history.future[0], connections: history.futureConnections[0] },
    history: {
      past: [...history.past, live.items].slice(-HISTORY_LIMIT),
      pastConnections: [...history.pastConnections, live.connections].slice(-HISTORY_LIMIT),
      future: history.future.slice(1),
      futureConnections: history.futureConnections.slice(1),
    },
  };
}
