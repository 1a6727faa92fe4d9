// Every visible item of the active board, in array order. Subscribes only to what items draw with, so
// pan and zoom never reach it; each item re-renders only when its own props change.

import { useMemo } from 'react';
import { useShallow } from 'zustand/react/shallow';
import { editorStore, useEditor } from '../canvasStore';
import { titleTarget } from './BoardFrame';
import { useDeferredMount, type ViewBox } from './deferredMount';
import { ItemView } from './ItemView';
import { backingExtent } from './worldBacking';

function currentView(): ViewBox {
  const { zoom, panX, panY } = editorStore.getState();
  return { zoom, panX, panY, width: window.innerWidth, height: window.innerHeight };
}

export function ItemsLayer() {
  const { items, selectedIds, tool, editingTextId, connectFrom, connectTo } = useEditor(
    useShallow((state) => ({
      items: state.items,
      selectedIds: state.selectedIds,
      tool: state.tool,
      editingTextId: state.editingTextId,
      connectFrom: state.activeConnecting?.fromId ?? null,
      connectTo: state.activeConnecting?.targetId ?? null,
    })),
  );
  const selected = useMemo(() => new Set(selectedIds), [selectedIds]);
  const deferred = useDeferredMount(items, currentView);
  const extent = useMemo(() => backingExtent(items), [items]);
  const { left, top, width, height } = extent ?? {};

  return (
    <>
      {extent && <div className="world-backing" style={{ left, top, width, height }} aria-hidden="true" />}
      {items.map((item) =>
        item.hidden || deferred.has(item.id) ? null : (
          <ItemView
            key={item.id}
            item={item}
            selected={selected.has(item.id)}
            tool={tool}
            editing={editingTextId === item.id || (item.kind === 'board' && editingTextId === titleTarget(item.id))}
            connectRole={item.id === connectTo ? 'target' : item.id === connectFrom ? 'source' : 'none'}
          />
        ),
      )}
    </>
  );
}
