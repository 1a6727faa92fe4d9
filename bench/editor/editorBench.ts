// Editor figures: mind-map layout, moving items in a large board, serialising a large project.

import { layoutMindMaps } from '../../editor/src/mindmap/mindMapLayout';
import { serialiseProject } from '../../editor/src/document/serialise';
import { createBoardStore } from '../../editor/src/store/createBoardStore';
import { project } from '../../editor/src/store/fixtureProject';
import type { StoreEnv } from '../../editor/src/store/env';
import { mixedBoard, mixedTree, seeded, sharedLattice } from './fixtures';

const env: StoreEnv = {
  storage: () => {
    throw new Error('no storage in the benchmark');
  },
  isNative: () => false,
  invoke: async () => Promise.reject('no native core'),
  now: () => Date.now(),
  freezeRecords: false,
  windowSize: () => ({ width: 1440, height: 900 }),
  body: () => null,
  afterNextPaint: (callback) => setTimeout(callback, 0),
};


// With node --expose-gc, garbage of earlier runs is collected before each timed call, so that one
// call does not pay for another's garbage.
const collect = (globalThis as { gc?: () => void }).gc ?? (() => undefined);

/** Best, median and worst time of `runs` calls, in ms, after a few warm-up calls. */
function measure(runs: number, body: (run: number) => void) {
  for (let i = 0; i < 3; i++) body(i);
  const times: number[] = [];
  for (let i = 0; i < runs; i++) {
    collect();
    const start = performance.now();
    body(i);
    times.push(performance.now() - start);
  }
  times.sort((a, b) => a - b);
  return { best: times[0], median: times[Math.floor(times.length / 2)], worst: times[times.length - 1] };
}

const fmt = (ms: number) => `${ms.toFixed(3)} ms`;
function report(name: string, goal: string, result: ReturnType<typeof measure>) {
  const times = [result.best, result.median, result.worst].map((ms) => fmt(ms).padStart(11)).join(' ');
  console.log(`${name.padEnd(56)} ${times}  ${goal}`);
}

console.log(`${''.padEnd(56)} ${'best'.padStart(11)} ${'median'.padStart(11)} ${'worst'.padStart(11)}`);

// Mind-map layout on a 10,000-card forest.
{
  const { items, connections } = mixedTree(10_000);
  report('layoutMindMaps, 10,000-card tree (pure)', 'goal <= 50 ms', measure(15, () => layoutMindMaps(items, connections)));
  const store = createBoardStore(env, project(items, connections));
  report(
    'autoLayoutMindMap, 10,000-card tree (store, one step)',
    'goal <= 50 ms',
    measure(15, () => {
      store.setState({ items, past: [], pastConnections: [] });
      store.getState().autoLayoutMindMap();
    }),
  );
}

// A lattice of 40 cards whose paths multiply; the written recursion alone would walk them all.
{
  const { items, connections } = sharedLattice(40);
  report('layoutMindMaps, 40-card lattice (i -> i+1, i+2)', 'must not be exponential', measure(50, () => layoutMindMaps(items, connections)));
}

// Moving 100 items of a 10,000-item board.
{
  const items = mixedBoard(10_000);
  const store = createBoardStore(env, project(items, []));
  const random = seeded(5);
  const batches = Array.from({ length: 50 }, (_, run) =>
    Array.from({ length: 100 }, () => {
      const item = items[Math.floor(random() * items.length)];
      return { id: item.id, x: item.x + run + 1, y: item.y - run - 1 };
    }),
  );
  report('setItemsPositions, 100 of 10,000 items (live step)', 'goal <= 2 ms', measure(47, (run) => store.getState().setItemsPositions(batches[run])));
  report('setItemsPositions, 100 of 10,000 items (commit)', 'goal <= 2 ms', measure(47, (run) => store.getState().setItemsPositions(batches[run], true)));
}

// Serialising a 10,000-item project (the board file text of one save).
{
  const items = mixedBoard(10_000);
  let text = '';
  // Saves keep each record's text, so only a board's first save writes every record; later saves
  // write the records changed since. Fresh copies measure the first save.
  const fresh = measure(15, () => {
    text = serialiseProject(project(items.map((item) => ({ ...item })), []), Date.now());
  });
  report('serialiseProject, 10,000 items, first save', '', fresh);
  const again = measure(15, () => {
    text = serialiseProject(project(items, []), Date.now());
  });
  report('serialiseProject, 10,000 items, records unchanged', '', again);
  const bytes = new TextEncoder().encode(text).length;
  console.log(`${'  size of that text (items stand twice: top level, record)'.padEnd(56)} ${(bytes / 1024 / 1024).toFixed(2)} MB`);
}
