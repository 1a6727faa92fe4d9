// Saving: 250 ms after the last change, the local mirror and (in the desktop app) the board file
// receive the state of that last change. Saves are not waited for by editing; a failed save is
// logged and the next one writes the then current state.
//
// A save never holds a frame for long: its texts are built in short slices between frames, each
// mirror key is written in a slice of its own, and after a board is opened the quiet period only
// starts once the board's first frame has been drawn.
//
// Which saves reach the board file is the gate's to say (see boardFileGate).

import { boardsWithActiveRefreshed, effectiveActiveId } from '../document/boards';
import { writeMirrorKey, type MirrorField } from '../document/mirror';
import { boardsJson, COMPACT, COMPACT_WITHOUT_PICTURE_DATA, finish, recordsJson, type Work } from '../document/recordsJson';
import { projectDocumentText } from '../document/serialise';
import { DEFAULT_PROJECT_NAME, type ProjectState } from '../document/types';
import type { BoardFileGate } from './boardFileGate';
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
  /**
   * The board file answered the first load, with a project that replaced the store's (`loaded`) or
   * with nothing usable. A save held until then is dropped or, when nothing was loaded, written.
   * Returns whether saves of `current`, the project the editor goes on with, are kept from the
   * board file because pictures were left out of it.
   */
  boardFileAnswered(loaded: boolean, current: ProjectState): boolean;
}

/** A save's project, and whether it was taken before the board file answered. */
interface Snapshot {
  project: ProjectState;
  takenWhileWaiting: boolean;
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

export function createSaveScheduler(env: StoreEnv, gate: BoardFileGate): SaveScheduler {
  let timer: ReturnType<typeof setTimeout> | null = null;
  let sliceTimer: ReturnType<typeof setTimeout> | null = null;
  let pending: Snapshot | null = null;
  /** The last save whose board-file write waits for the board file's answer. */
  let held: Snapshot | null = null;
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

  function snapshotOf(state: EditorFields): Snapshot {
    return { project: saveSnapshot(state, env.now()), takenWhileWaiting: gate.waiting() };
  }

  function* save(taken: Snapshot): Work<void> {
    const snapshot = taken.project;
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
    if (!native) return;
    const verdict = gate.verdict(snapshot, taken.takenWhileWaiting);
    if (verdict === 'hold') held = taken;
    else if (verdict === 'write') sendToBoardFile(yield* projectDocumentText(snapshot, env.now()));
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
      pending = snapshotOf(state);
      if (!waitingForPaint) restartQuietPeriod();
    },
    scheduleAfterNextPaint(state) {
      pending = snapshotOf(state);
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
    boardFileAnswered(loaded, current) {
      gate.answered(loaded);
      const waited = held;
      held = null;
      // After a failed load the held project is the one the editor goes on with, unless a newer
      // save is already under way.
      if (!loaded && waited && !pending && !job) {
        pending = waited;
        if (!waitingForPaint) restartQuietPeriod();
      }
      return gate.keepsPicturesSafe(current);
    },
  };
}
