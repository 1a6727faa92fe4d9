import { useEffect, useState } from 'react';
import { useShallow } from 'zustand/react/shallow';
import { isNative } from './bridge';
import { CanvasRoot } from './canvas/CanvasRoot';
import { ConnectionLayer } from './canvas/connections/ConnectionLayer';
import { useEditorStore } from './store/store';

export interface AppProps {
  /** Settles when the board file has been loaded (or found absent). */
  loaded?: Promise<void>;
}

/** A small status line the desktop tests read: where the board came from, its title and size. */
function BoardStatus({ loaded }: AppProps) {
  const [status, setStatus] = useState(isNative() ? (loaded ? 'Loading board…' : 'Board open') : 'Running in a browser');
  const { title, itemCount } = useEditorStore(useShallow((state) => ({ title: state.title, itemCount: state.items.length })));

  useEffect(() => {
    if (!loaded || !isNative()) return;
    let live = true;
    loaded.then(
      () => live && setStatus('Board loaded'),
      (error: unknown) => live && setStatus(String(error)),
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

export function App({ loaded }: AppProps) {
  return <CanvasRoot connectionLayer={<ConnectionLayer />} chrome={<BoardStatus loaded={loaded} />} />;
}
