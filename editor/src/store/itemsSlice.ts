// Adding, removing, moving and patching items.

import { shiftItem } from '../document/itemGeometry';
import { newArtboard } from '../document/templates';
import type { Item } from '../document/types';
import type { Slice } from './context';
import { replaceItems } from './itemIndex';
import type { ItemOperations, PositionUpdate } from './types';

type ItemsSlice = Omit<
  ItemOperations,
  'updateItemArrowPoints' | 'updateItemLinePoints' | 'setArrowCurveStyle' | 'duplicateSelected' | 'deleteSelected'
>;

/** True when the text editing target belongs to the item (its text, or an artboard's title). */
export function isEditingItem(editingTextId: string | null, id: string): boolean {
  return editingTextId === id || editingTextId === `${id}:title`;
}

/** The selection after adding an item: the new item, except that strokes and shapes clear it. */
export function selectionAfterAdding(item: Item): string[] {
  return item.kind === 'stroke' || item.kind === 'shape' ? [] : [item.id];
}

/** The items with one item replaced through `update`, or null when no item has the id. */
export function withItem(items: Item[], id: string, update: (item: Item) => Item): Item[] | null {
  return replaceItems(items, [id], update);
}

export const itemsSlice: Slice<ItemsSlice> = ({ get, change }) => {
  /** Lays fields over one item and hands the change on with the given effect. */
  const patchItem = (id: string, patch: Partial<Item>, effect: 'record' | 'save') => {
    const items = withItem(get().items, id, (item) => ({ ...item, ...patch }));
    if (items) change({ items }, effect);
  };

  /** A gesture frame changes without a step; the committing call records one, changed or not. */
  const liveOrCommitted = (items: Item[] | null, commit: boolean) => {
    if (commit) change(items ? { items } : {}, 'commit');
    else if (items) change({ items }, 'live');
  };

  return {
    addItem(item) {
      change({ items: [...get().items, item], selectedIds: selectionAfterAdding(item), selectedConnectionId: null }, 'record');
    },

    removeItem(id) {
      const state = get();
      if (!state.items.some((item) => item.id === id)) return;
      const drag = state.activeConnecting;
      change(
        {
          items: state.items.filter((item) => item.id !== id),
          connections: state.connections.filter((c) => c.fromId !== id && c.toId !== id),
          selectedIds: state.selectedIds.filter((selected) => selected !== id),
          selectedConnectionId: null,
          editingTextId: isEditingItem(state.editingTextId, id) ? null : state.editingTextId,
          activeConnecting: drag && (drag.fromId === id || drag.targetId === id) ? null : drag,
        },
        'record',
      );
    },

    clearStrokes() {
      const items = get().items;
      if (!items.some((item) => item.kind === 'stroke')) return;
      change({ items: items.filter((item) => item.kind !== 'stroke'), selectedIds: [], editingTextId: null }, 'record');
    },

    clearAll() {
      change(
        {
          items: [],
          connections: [],
          selectedIds: [],
          selectedConnectionId: null,
          activeConnecting: null,
          editingTextId: null,
        },
        'record',
      );
    },

    moveItems(ids, dx, dy) {
      const items = replaceItems(get().items, new Set(ids), (item) => (item.locked ? item : shiftItem(item, dx, dy)));
      if (items) change({ items }, 'live');
    },

    setItemsPositions(list, commit = false) {
      // When an id is listed twice, its last position counts.
      const targets = new Map<string, PositionUpdate>();
      for (const entry of list) targets.set(entry.id, entry);
      const items = replaceItems(get().items, targets.keys(), (item) => {
        const target = targets.get(item.id)!;
        if (item.locked || (target.x === item.x && target.y === item.y)) return item;
        return shiftItem(item, target.x - item.x, target.y - item.y);
      });
      liveOrCommitted(items, commit);
    },

    updateItems(list, commit = false) {
      const patches = new Map<string, Partial<Item>>();
      for (const { id, patch } of list) patches.set(id, { ...patches.get(id), ...patch });
      const items = replaceItems(get().items, patches.keys(), (item) => (item.locked ? item : { ...item, ...patches.get(item.id) }));
      liveOrCommitted(items, commit);
    },

    updateItemStyle(id, patch) {
      patchItem(id, patch, 'record');
    },

    updateItemText(id, text) {
      patchItem(id, { text }, 'save');
    },

    updateTextItem(id, text, html) {
      patchItem(id, { text, html }, 'save');
    },

    updateItemTitle(id, title) {
      patchItem(id, { title }, 'save');
    },

    updateItemColor(id, color) {
      patchItem(id, { color }, 'save');
    },

    resizeItem(id, w, h) {
      patchItem(id, { w: Math.max(24, w), h: Math.max(24, h) }, 'save');
    },

    addBoardContainer(title = 'Board', x = 100, y = 100, w = 600, h = 400) {
      const artboard = newArtboard(title, x, y, w, h);
      get().addItem(artboard);
      return artboard.id;
    },
  };
};
