// Saving: 250 ms after the last change, the local mirror and (in the desktop app) the board file
// receive the state of that last change. Saves are not waited for by editing; a failed save is
// logged and the next one writes the then current state.
//
// A save never holds a frame for long: its texts are built in short slices between frames, each
// mirror key is written in a slice of its own, and after a board is opened the quiet period only
// starts once the board's first frame has been drawn.

import { boardsWithActiveRefreshed, effectiveActiveId } from '../document/boards';
import { writeMirrorKey, type MirrorField } from '../document/mirror';
import { boardsJson, COMPACT, COMPACT_WITHOUT_PICTURE_DATA, finish, recordsJson, type Work } from '../document/recordsJson';
import { projectDocumentText } from '../document/serialise';
import { DEFAULT_PROJECT_NAME, type ProjectState } from '../document/types';
import type { StoreEnv } from './env';
import type { EditorFields } from './types';

export const SAVE_QUIET_MS = 250;

/** Longest run of save work between two chances for the page to draw a frame. */
const SLICE_MS = 6;

export interface SaveScheduler {
  /** Takes a snapshot of the state now and (re)starts the quiet period. */
  schedule(state: EditorFields): void;
  /**
   * As `schedule`, for a board that was just opened: the quiet period starts after the next frame
   * has been drawn, so that a large board is shown before any of it is serialised.
   */
  scheduleAfterNextPaint(state: EditorFields): void;
  /**
   * Writes a pending or unfinished save at once. Resolves when every board-file save started so far
   * has been answered, successfully or not; never rejects.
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
  let sliceTimer: ReturnType<typeof setTimeout> | null = null;
  let pending: ProjectState | null = null;
  let waitingForPaint = false;
  let job: Work<void> | null = null;
  const inFlight = new Set<Promise<void>>();

  function sendToBoardFile(jsonContent: string): void {
    const call = env
      .invoke('save_board_state', { jsonContent })
      .then(
        () => undefined,
        (error: unknown) => console.error('Failed to save board state:', error),
      )
      .finally(() => inFlight.delete(call));
    inFlight.add(call);
  }

  function* save(snapshot: ProjectState): Work<void> {
    const native = env.isNative();
    // In the desktop app the board file holds the pictures; the mirror there is only a first picture.
    const form = native ? COMPACT_WITHOUT_PICTURE_DATA : COMPACT;
    const mirror: [MirrorField, string | Work<string>][] = [
      ['items', recordsJson(snapshot.items, form)],
      ['connections', recordsJson(snapshot.connections)],
      ['title', snapshot.title],
      ['theme', snapshot.theme],
      ['boards', boardsJson(snapshot.boards, form)],
      ['projectName', snapshot.projectName || DEFAULT_PROJECT_NAME],
      ['activeBoardId', snapshot.activeBoardId],
    ];
    for (const [field, value] of mirror) {
      writeMirrorKey(env.storage, field, typeof value === 'string' ? value : yield* value);
      yield;
    }
    if (native) sendToBoardFile(yield* projectDocumentText(snapshot, env.now()));
  }

  function runSlice(): void {
    sliceTimer = null;
    const started = performance.now();
    while (job) {
      if (job.next().done) job = null;
      else if (performance.now() - started >= SLICE_MS) {
        sliceTimer = setTimeout(runSlice, 0);
        return;
      }
    }
  }

  function startPending(): void {
    timer = null;
    const snapshot = pending;
    pending = null;
    if (!snapshot) return;
    // A newer snapshot holds everything an unfinished older save would have written.
    if (sliceTimer !== null) clearTimeout(sliceTimer);
    job = save(snapshot);
    runSlice();
  }

  function restartQuietPeriod(): void {
    if (timer !== null) clearTimeout(timer);
    timer = setTimeout(startPending, SAVE_QUIET_MS);
  }

  return {
    schedule(state) {
      pending = saveSnapshot(state, env.now());
      if (!waitingForPaint) restartQuietPeriod();
    },
    scheduleAfterNextPaint(state) {
      pending = saveSnapshot(state, env.now());
      if (timer !== null) clearTimeout(timer);
      timer = null;
      if (waitingForPaint) return;
      waitingForPaint = true;
      env.afterNextPaint(() => {
        waitingForPaint = false;
        if (pending) restartQuietPeriod();
      });
    },
    async flush() {
      if (timer !== null) clearTimeout(timer);
      if (sliceTimer !== null) clearTimeout(sliceTimer);
      timer = sliceTimer = null;
      // A pending snapshot is newer than an unfinished save, and holds everything it would write.
      const rest = pending ? save(pending) : job;
      pending = job = null;
      if (rest) finish(rest);
      await Promise.all([...inFlight]);
    },
  };
}
