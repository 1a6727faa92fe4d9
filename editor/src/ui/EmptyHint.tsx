// Two centred lines under the world layer while the board has no items.

import { useEditorStore } from '../store/store';

export function EmptyHint() {
  const empty = useEditorStore((state) => state.items.length === 0);
  if (!empty) return null;
  return (
    <div className="empty-hint">
      <p className="empty-hint-title">Your canvas is ready</p>
      <p className="empty-hint-line">Paste images, add nodes, or pick a tool below.</p>
    </div>
  );
}
