// Editor start: the store already holds the local mirror's picture of the project; the board file
// then replaces it once the native core has answered. Also the hook the desktop shell calls when
// the window closes, so that the last edits reach the board file before the app quits.

import type { BoardStore } from './store/createBoardStore';
import { pageEnv, type StoreEnv } from './store/env';
import { useEditorStore } from './store/store';
import { applyTheme } from './store/theme';

declare global {
  interface Window {
    /** Called by the desktop shell on window close; it waits (bounded) for the promise. */
    __korvoFlushPendingSave?: () => Promise<void>;
    /** The store, in development builds only, for tests that drive the editor from outside. */
    __korvoStore?: BoardStore;
  }
}

/**
 * Starts the editor once: theme, quit hook, then the board file. Resolves when loading is over;
 * rejects with the message to show when the board file is left alone for the pictures' sake.
 */
export function startEditor(store: BoardStore = useEditorStore, env: StoreEnv = pageEnv): Promise<void> {
  applyTheme(store.getState().theme, env);
  window.__korvoFlushPendingSave = () => store.flushPendingSave();
  // A browser tab has no such hook: a change made just before it closes is written as it goes.
  window.addEventListener('pagehide', () => void store.flushPendingSave());
  if (import.meta.env.DEV) window.__korvoStore = store;
  return store.getState().hydrateFromDisk();
}
