// Deleting and duplicating the selection.

import { newItemId } from '../document/ids';
import { shiftItem } from '../document/itemGeometry';
import type { Slice } from './context';
import { isEditingItem } from './itemsSlice';
import type { ItemOperations } from './types';

const DUPLICATE_OFFSET = 24;

export const selectionEditsSlice: Slice<Pick<ItemOperations, 'duplicateSelected' | 'deleteSelected'>> = ({ get, change }) => ({
  deleteSelected() {
    const state = get();
    if (state.selectedIds.length === 0 && state.selectedConnectionId === null) return;
    const selected = new Set(state.selectedIds);
    // Locked items survive a bulk delete.
    const doomed = new Set(state.items.filter((item) => selected.has(item.id) && !item.locked).map((item) => item.id));
    if (doomed.size === 0 && state.selectedConnectionId === null) return;

    const editing = state.editingTextId;
    const editingDoomed = [...doomed].some((id) => isEditingItem(editing, id));
    const drag = state.activeConnecting;
    const dragDoomed = drag !== null && (doomed.has(drag.fromId) || (drag.targetId !== null && doomed.has(drag.targetId)));
    change(
      {
        items: state.items.filter((item) => !doomed.has(item.id)),
        connections: state.connections.filter((c) => c.id !== state.selectedConnectionId && !doomed.has(c.fromId) && !doomed.has(c.toId)),
        selectedIds: [],
        selectedConnectionId: null,
        editingTextId: editingDoomed ? null : editing,
        activeConnecting: dragDoomed ? null : drag,
      },
      'record',
    );
  },

  duplicateSelected() {
    const state = get();
    if (state.selectedIds.length === 0) return;
    const selected = new Set(state.selectedIds);
    const copyOf = new Map<string, string>();
    const copies = state.items
      .filter((item) => selected.has(item.id))
      .map((item) => {
        const copy = { ...shiftItem(item, DUPLICATE_OFFSET, DUPLICATE_OFFSET), id: newItemId() };
        copyOf.set(item.id, copy.id);
        return copy;
      });
    if (copies.length === 0) return;
    const connectionCopies = state.connections
      .filter((c) => copyOf.has(c.fromId) && copyOf.has(c.toId))
      .map((c) => ({ ...c, id: newItemId(), fromId: copyOf.get(c.fromId)!, toId: copyOf.get(c.toId)! }));
    change(
      {
        items: [...state.items, ...copies],
        connections: [...state.connections, ...connectionCopies],
        selectedIds: copies.map((copy) => copy.id),
      },
      'record',
    );
  },
});
