// A one-board project holding the given items, for tests and benchmarks (no test runner needed).

import type { Connection, Item, ProjectState } from '../document/types';

export function project(items: Item[] = [], connections: Connection[] = []): ProjectState {
  return {
    projectName: 'Project 1',
    boards: [{ id: 'board-1', name: 'Board 1', items, connections, panX: 0, panY: 0, zoom: 1 }],
    activeBoardId: 'board-1',
    items,
    connections,
    title: 'Board 1',
    theme: 'dark',
  };
}
