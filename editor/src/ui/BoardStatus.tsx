// A small status line the desktop tests read: where the board came from, its title and size.

import { useEffect, useState } from 'react';
import { useShallow } from 'zustand/react/shallow';
import { showToast } from '../actions/toast';
import { isNative } from '../bridge';
import { useEditorStore } from '../store/store';

export function BoardStatus({ loaded }: { loaded?: Promise<void> }) {
  const [status, setStatus] = useState(isNative() ? (loaded ? 'Loading board…' : 'Board open') : 'Running in a browser');
  const { title, itemCount } = useEditorStore(useShallow((state) => ({ title: state.title, itemCount: state.items.length })));

  useEffect(() => {
    if (!loaded || !isNative()) return;
    let live = true;
    loaded.then(
      () => live && setStatus('Board loaded'),
      (error: unknown) => {
        if (!live) return;
        const message = error instanceof Error ? error.message : String(error);
        setStatus(message);
        // The status line keeps it; the toast makes sure it is seen at start.
        showToast(message);
      },
    );
    return () => {
      live = false;
    };
  }, [loaded]);

  return (
    <div className="board-status-line" aria-live="polite">
      <span data-testid="board-status">{status}</span>
      <span data-testid="board-summary">
        <span data-testid="board-title">{title}</span> · <span data-testid="board-item-count">{itemCount}</span> items
      </span>
    </div>
  );
}
