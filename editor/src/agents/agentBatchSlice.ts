// The store's side of agent batches: adding a run of items and connections, or patching a run of
// items, in one change, and folding the undo steps of a batch into one, so that one undo takes the
// whole batch back.

import type { Connection, Item } from '../document/types';
import { joinsSamePair } from '../store/connectionsSlice';
import type { Slice } from '../store/context';
import { HISTORY_LIMIT, pushUndo } from '../store/history';
import { selectionAfterAdding } from '../store/itemsSlice';
import type { AgentBatchOperations, HistoryFields } from '../store/types';

export const agentBatchSlice: Slice<AgentBatchOperations> = ({ get, change, forgetGesture }) => ({
  markHistory() {
    const { items, connections, past, pastConnections, future, futureConnections } = get();
    return { items, connections, history: { past, pastConnections, future, futureConnections } };
  },

  foldHistorySince(mark) {
    const { items, connections } = get();
    if (items === mark.items && connections === mark.connections) return;
    // The steps recorded since the mark give way to one step holding the content at the mark;
    // the content itself has been saved by those steps already.
    change(pushUndo(mark.history, mark), 'none');
  },

  applyAdditions(additions) {
    const state = get();
    const items: Item[] = [...state.items];
    const connections: Connection[] = [...state.connections];
    let { selectedIds, selectedConnectionId } = state;
    // Additions only append, so the content before each step is a prefix of the final lists.
    const steps: { items: number; connections: number }[] = [];
    for (const addition of additions) {
      if ('item' in addition) {
        steps.push({ items: items.length, connections: connections.length });
        items.push(addition.item);
        selectedIds = selectionAfterAdding(addition.item);
        selectedConnectionId = null;
      } else if (!connections.some((existing) => joinsSamePair(existing, addition.connection))) {
        steps.push({ items: items.length, connections: connections.length });
        connections.push(addition.connection);
        selectedConnectionId = addition.connection.id;
      }
    }
    if (steps.length === 0) return;
    const prefix = <T>(all: T[], before: T[], length: number) => (length === before.length ? before : all.slice(0, length));
    // Only the newest steps fit in the history.
    const history = steps.slice(-HISTORY_LIMIT).reduce<HistoryFields>(
      (recorded, step) =>
        pushUndo(recorded, {
          items: prefix(items, state.items, step.items),
          connections: prefix(connections, state.connections, step.connections),
        }),
      state,
    );
    forgetGesture();
    change({ items, connections, selectedIds, selectedConnectionId, ...history }, 'save');
  },

  applyItemPatches(patches) {
    const state = get();
    const positions = positionsById(state.items);
    const items = [...state.items];
    // What each step replaced: the content before a step is the final list with the later steps undone.
    const steps: { position: number; before: Item }[][] = [];
    for (const { id, patch } of patches) {
      const found = positions.get(id);
      if (!found) continue;
      steps.push(found.map((position) => ({ position, before: items[position] })));
      for (const position of found) items[position] = { ...items[position], ...patch };
    }
    if (steps.length === 0) return;
    // Only the newest steps fit in the history, so only their lists are built.
    const kept = steps.slice(-HISTORY_LIMIT);
    const befores: Item[][] = [];
    let undone = items;
    for (const step of kept.reverse()) {
      undone = [...undone];
      for (const { position, before } of step) undone[position] = before;
      befores.unshift(undone);
    }
    if (kept.length === steps.length) befores[0] = state.items;
    const history = befores.reduce<HistoryFields>((recorded, before) => pushUndo(recorded, { items: before, connections: state.connections }), state);
    forgetGesture();
    change({ items, ...history }, 'save');
  },
});

/** Every position of each id (a damaged board may repeat one; an update then reaches every copy). */
function positionsById(items: readonly Item[]): Map<string, number[]> {
  const positions = new Map<string, number[]>();
  items.forEach((item, position) => {
    const known = positions.get(item.id);
    if (known) known.push(position);
    else positions.set(item.id, [position]);
  });
  return positions;
}
