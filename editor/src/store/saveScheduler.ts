// Saving: 250 ms after the last change, the local mirror and (in the desktop app) the board file
// receive the state of that last change. Saves are not waited for by editing; a failed save is
// logged and the next one writes the then current state.

import { boardsWithActiveRefreshed, effectiveActiveId } from '../document/boards';
import { writeMirror } from '../document/mirror';
import { boardsJson, recordsJson } from '../document/recordsJson';
import { serialiseProject } from '../document/serialise';
import { DEFAULT_PROJECT_NAME, type ProjectState } from '../document/types';
import type { StoreEnv } from './env';
import type { EditorFields } from './types';

export const SAVE_QUIET_MS = 250;

export interface SaveScheduler {
  /** Takes a snapshot of the state now and (re)starts the quiet period. */
  schedule(state: EditorFields): void;
  /**
   * Writes a pending save at once. Resolves when every board-file save started so far has been
   * answered, successfully or not; never rejects.
   */
  flush(): Promise<void>;
}

/** The project as a save writes it: the active record refreshed from the live state. */
export function saveSnapshot(state: EditorFields, now: number): ProjectState {
  const activeBoardId = effectiveActiveId(state.activeBoardId, state.boards);
  return {
    projectName: state.projectName,
    activeBoardId,
    boards: boardsWithActiveRefreshed(state.boards, activeBoardId, state, now),
    items: state.items,
    connections: state.connections,
    title: state.title,
    theme: state.theme,
  };
}

export function createSaveScheduler(env: StoreEnv): SaveScheduler {
  let timer: ReturnType<typeof setTimeout> | null = null;
  let pending: ProjectState | null = null;
  const inFlight = new Set<Promise<void>>();

  function write(snapshot: ProjectState): void {
    writeMirror(env.storage, {
      items: recordsJson(snapshot.items),
      connections: JSON.stringify(snapshot.connections),
      title: snapshot.title,
      theme: snapshot.theme,
      boards: boardsJson(snapshot.boards),
      projectName: snapshot.projectName || DEFAULT_PROJECT_NAME,
      activeBoardId: snapshot.activeBoardId,
    });
    if (!env.isNative()) return;
    const jsonContent = serialiseProject(snapshot, env.now());
    const call = env
      .invoke('save_board_state', { jsonContent })
      .then(
        () => undefined,
        (error: unknown) => console.error('Failed to save board state:', error),
      )
      .finally(() => inFlight.delete(call));
    inFlight.add(call);
  }

  function runPending(): void {
    timer = null;
    const snapshot = pending;
    pending = null;
    if (snapshot) write(snapshot);
  }

  return {
    schedule(state) {
      pending = saveSnapshot(state, env.now());
      if (timer !== null) clearTimeout(timer);
      timer = setTimeout(runPending, SAVE_QUIET_MS);
    },
    async flush() {
      if (timer !== null) {
        clearTimeout(timer);
        runPending();
      }
      await Promise.all([...inFlight]);
    },
  };
}
