// What every family of operations shares: reading and replacing state, recording history steps
// and scheduling saves.

import type { Connection, Item } from '../document/types';
import type { StoreEnv } from './env';
import { freezePatch } from './freeze';
import { pushUndo } from './history';
import type { SaveScheduler } from './saveScheduler';
import type { EditorFields, EditorStore } from './types';

/**
 * How a change reaches the rest of the editor: `record` pushes one undo step holding the content
 * from just before it and saves, `commit` ends a live gesture with one step holding the content
 * from before the gesture's first live step, `save` only saves, `live` is an intermediate step of
 * a gesture (neither), `none` is for fields that are not part of the document (selection, tools,
 * view).
 */
export type ChangeEffect = 'record' | 'commit' | 'save' | 'live' | 'none';

export interface SliceContext {
  get: () => EditorStore;
  /** `before` stands for the recorded content when the caller kept its own snapshot. */
  change: (patch: Partial<EditorFields>, effect: ChangeEffect, before?: BoardContent) => void;
  /** Clears the start-of-gesture snapshot, for changes after which it no longer applies. */
  forgetGesture: () => void;
  env: StoreEnv;
  saves: SaveScheduler;
}

export type Slice<T> = (ctx: SliceContext) => T;

export interface BoardContent {
  items: Item[];
  connections: Connection[];
}

export function createContext(
  set: (patch: Partial<EditorFields>) => void,
  get: () => EditorStore,
  env: StoreEnv,
  saves: SaveScheduler,
): SliceContext {
  // The content before the first live step of a gesture that has not been recorded yet. The
  // committing call of the gesture records it, so one undo takes the whole gesture back.
  let gestureStart: BoardContent | null = null;

  const replace = (patch: Partial<EditorFields>) => {
    if (env.freezeRecords) freezePatch(patch);
    set(patch);
  };

  return {
    get,
    env,
    saves,
    forgetGesture: () => {
      gestureStart = null;
    },
    change(patch, effect, before) {
      const state = get();
      if (effect === 'live' && gestureStart === null) {
        gestureStart = { items: state.items, connections: state.connections };
      }
      if (effect === 'record' || effect === 'commit') {
        // A step of its own never reaches back past live changes made before it.
        const start = effect === 'commit' ? gestureStart : null;
        replace({ ...patch, ...pushUndo(state, before ?? start ?? state) });
        gestureStart = null;
      } else {
        replace(patch);
      }
      if (effect === 'record' || effect === 'commit' || effect === 'save') saves.schedule(get());
    },
  };
}
