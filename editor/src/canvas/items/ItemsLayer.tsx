// The mounted items of the active board (see virtualMount.ts), in array order. Subscribes only to
// what items draw with and to the mounted set, so pan and zoom never reach it; each item re-renders
// only when its own props change.

import { useMemo, useState, useSyncExternalStore } from 'react';
import { useShallow } from 'zustand/react/shallow';
import { useEditor } from '../canvasStore';
import { titleTarget } from './BoardFrame';
import { ItemView } from './ItemView';
import { mountedItems, type VirtualMount } from './virtualMount';
import { followBackingExtent } from './worldBacking';

export function ItemsLayer({ mount }: { mount: VirtualMount }) {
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
  const mountedIds = useSyncExternalStore(mount.subscribe, mount.getSnapshot);
  const shown = useMemo(() => mountedItems(items, mountedIds), [items, mountedIds]);
  const selected = useMemo(() => new Set(selectedIds), [selectedIds]);
  const [backingExtent] = useState(followBackingExtent);
  const extent = useMemo(() => backingExtent(items), [backingExtent, items]);
  const { left, top, width, height } = extent ?? {};

  return (
    <>
      {extent && <div className="world-backing" style={{ left, top, width, height }} aria-hidden="true" />}
      {shown.map((item) => (
        <ItemView
          key={item.id}
          item={item}
          selected={selected.has(item.id)}
          tool={tool}
          editing={editingTextId === item.id || (item.kind === 'board' && editingTextId === titleTarget(item.id))}
          connectRole={item.id === connectTo ? 'target' : item.id === connectFrom ? 'source' : 'none'}
        />
      ))}
    </>
  );
}
