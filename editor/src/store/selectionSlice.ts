// Selection, text editing, stacking order and the per-item hidden and locked flags.

import type { Item } from '../document/types';
import type { Slice } from './context';
import { withItem } from './itemsSlice';
import type { SelectionOperations } from './types';

/** The items with the one at `from` moved to `to`, or null when nothing would change. */
function moved(items: Item[], from: number, to: number): Item[] | null {
  if (from < 0 || to < 0 || to >= items.length || from === to) return null;
  const next = items.slice();
  const [item] = next.splice(from, 1);
  next.splice(to, 0, item);
  return next;
}

export const selectionSlice: Slice<SelectionOperations> = ({ get, change }) => {
  const indexOf = (id: string) => get().items.findIndex((item) => item.id === id);

  const reorder = (id: string, to: (index: number, count: number) => number) => {
    const index = indexOf(id);
    if (index < 0) return;
    const items = moved(get().items, index, to(index, get().items.length));
    // An item already at that end still makes a step: the menu entry always gives one.
    change(items ? { items } : {}, 'record');
  };

  const swap = (id: string, offset: 1 | -1) => {
    const index = indexOf(id);
    const items = moved(get().items, index, index + offset);
    if (items) change({ items }, 'record');
  };

  const toggle = (id: string, flag: 'hidden' | 'locked') => {
    const items = withItem(get().items, id, (item) => ({ ...item, [flag]: !item[flag] }));
    if (items) change({ items }, 'save');
  };

  return {
    select(ids) {
      change({ selectedIds: ids, selectedConnectionId: null }, 'none');
    },
    selectConnection(id) {
      change({ selectedConnectionId: id, selectedIds: [] }, 'none');
    },
    setEditingTextId(id) {
      change({ editingTextId: id }, 'none');
    },
    bringForward(id) {
      swap(id, 1);
    },
    sendBackward(id) {
      swap(id, -1);
    },
    bringToFront(id) {
      reorder(id, (_, count) => count - 1);
    },
    sendToBack(id) {
      reorder(id, () => 0);
    },
    toggleItemHidden(id) {
      toggle(id, 'hidden');
    },
    toggleItemLocked(id) {
      toggle(id, 'locked');
    },
    togglePreviewMode() {
      change({ previewMode: !get().previewMode }, 'none');
    },
    setGridSnap(on) {
      change({ gridSnap: on }, 'none');
    },
    resetInteraction() {
      change(
        {
          tool: 'select',
          selectedIds: [],
          selectedConnectionId: null,
          activeConnecting: null,
          editingTextId: null,
          previewMode: false,
        },
        'none',
      );
    },
  };
};
