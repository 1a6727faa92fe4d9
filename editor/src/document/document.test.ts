import { describe, expect, it } from 'vitest';
import { MemoryStorage } from '../store/testSupport';
import { newArtboardId, newBoardId, newItemId } from './ids';
import { MIRROR_KEYS, readStartupState } from './mirror';
import { normaliseProject } from './normalise';
import { portableFileName, readPortableBoard } from './portable';
import { serialiseProject } from './serialise';
import type { Item, ProjectState } from './types';

const NOW = 1_700_000_000_000;

describe('identifiers', () => {
  it('makes item ids from time, run counter and a random suffix', () => {
    const first = newItemId(NOW);
    const second = newItemId(NOW);
    const pattern = new RegExp(`^el-${NOW.toString(36)}-(\\d+)-[0-9a-z]{5}$`);
    const [, a] = first.match(pattern)!;
    const [, b] = second.match(pattern)!;
    expect(Number(b)).toBe(Number(a) + 1);
  });

  it('writes board ids in base 36 and artboard ids in decimal', () => {
    expect(newBoardId(NOW)).toMatch(new RegExp(`^board-${NOW.toString(36)}-[0-9a-z]{4}$`));
    expect(newArtboardId(NOW)).toMatch(new RegExp(`^board-${NOW}-[0-9a-z]{4}$`));
  });
});

describe('normalising a loaded board file', () => {
  const item = { id: 'a', kind: 'node', x: 1, y: 2, futureField: { kept: true } };

  it.each([
    {
      name: 'items without boards become board-1 named after the title',
      file: { title: 'Trip', items: [item] },
      expect: { activeBoardId: 'board-1', title: 'Trip', items: [item], boards: 1 },
    },
    {
      name: 'an unknown active id opens the first board',
      file: {
        activeBoardId: 'gone',
        boards: [
          { id: 'b1', name: 'One', items: [item] },
          { id: 'b2', name: 'Two' },
        ],
      },
      expect: { activeBoardId: 'b1', title: 'One', items: [item], boards: 2 },
    },
    {
      name: 'a record without items falls back to the top-level items',
      file: { title: 'Top', items: [item], boards: [{ id: 'b1' }] },
      expect: { activeBoardId: 'b1', title: 'Top', items: [item], boards: 1 },
    },
    {
      name: 'an empty title and no name give Untitled; non-arrays give empty lists',
      file: { title: '', items: {}, connections: 'x' },
      expect: { activeBoardId: 'board-1', title: 'Untitled', items: [], boards: 1 },
    },
  ])('$name', ({ file, expect: wanted }) => {
    const project = normaliseProject(file, NOW)!;
    expect(project.activeBoardId).toBe(wanted.activeBoardId);
    expect(project.title).toBe(wanted.title);
    expect(project.items).toEqual(wanted.items);
    expect(project.boards).toHaveLength(wanted.boards);
  });

  it.each([
    ['light', 'light'],
    ['Light', 'dark'],
    [undefined, 'dark'],
  ])('theme %s opens %s', (theme, wanted) => {
    expect(normaliseProject({ theme }, NOW)!.theme).toBe(wanted);
  });

  it('refuses JSON that is not an object', () => {
    expect(normaliseProject([1, 2], NOW)).toBeNull();
  });
});

describe('start-up state from the local mirror', () => {
  const stored = (values: Record<string, string>) => {
    const storage = new MemoryStorage();
    for (const [key, value] of Object.entries(values)) storage.setItem(key, value);
    return () => storage;
  };

  it('opens the stored active board of the stored list', () => {
    const state = readStartupState(
      stored({
        [MIRROR_KEYS.boards]: JSON.stringify([
          { id: 'b1', name: 'One' },
          { id: 'b2', name: 'Two', items: [{ id: 'x' }] },
        ]),
        [MIRROR_KEYS.activeBoardId]: 'b2',
        [MIRROR_KEYS.projectName]: 'Moods',
        [MIRROR_KEYS.theme]: 'light',
      }),
      NOW,
    );
    expect(state).toMatchObject({ projectName: 'Moods', activeBoardId: 'b2', title: 'Two', theme: 'light' });
    expect(state.items).toEqual([{ id: 'x' }]);
  });

  it('builds board-1 from the single-board keys when there is no list', () => {
    const state = readStartupState(
      stored({ [MIRROR_KEYS.items]: '[{"id":"a"}]', [MIRROR_KEYS.title]: 'Old', [MIRROR_KEYS.boards]: 'not json' }),
      NOW,
    );
    expect(state).toMatchObject({ activeBoardId: 'board-1', title: 'Old', projectName: 'Project 1' });
    expect(state.items).toEqual([{ id: 'a' }]);
  });

  it.each([
    [
      'unreadable storage',
      () => {
        throw new Error('blocked');
      },
    ],
    ['items that are not JSON', stored({ [MIRROR_KEYS.items]: '[{' })],
  ])('falls back to the default project on %s', (_, access) => {
    const state = readStartupState(access as () => Storage, NOW);
    expect(state).toMatchObject({ projectName: 'Project 1', activeBoardId: 'board-1', title: 'Board 1', theme: 'dark', items: [] });
  });
});

describe('serialising the project document', () => {
  const items = [{ id: 'a', kind: 'node', x: 0, y: 0, w: undefined, extra: 7 } as unknown as Item];
  const project: ProjectState = {
    projectName: '',
    boards: [{ id: 'board-1', name: 'B', items, connections: [] }],
    activeBoardId: 'board-1',
    items,
    connections: [],
    title: '',
    theme: 'light',
  };

  it('writes the keys in order with two-space indent and equal header times', () => {
    const text = serialiseProject(project, NOW);
    const parsed = JSON.parse(text);
    expect(Object.keys(parsed)).toEqual([
      'schemaVersion',
      'id',
      'title',
      'theme',
      'projectName',
      'boards',
      'activeBoardId',
      'createdAt',
      'updatedAt',
      'items',
      'connections',
      'viewport',
      'queue',
    ]);
    expect(parsed).toMatchObject({
      schemaVersion: '1.0.0',
      id: 'korvo-board-current',
      title: 'Untitled',
      projectName: 'Project 1',
      createdAt: NOW,
      updatedAt: NOW,
      viewport: { panX: 0, panY: 0, zoom: 1 },
      queue: [],
    });
    expect(text.split('\n')[1]).toBe('  "schemaVersion": "1.0.0",');
  });

  it('keeps unknown item fields and leaves undefined ones out', () => {
    const written = JSON.parse(serialiseProject(project, NOW)).items[0];
    expect(written).toEqual({ id: 'a', kind: 'node', x: 0, y: 0, extra: 7 });
  });
});

describe('portable board JSON', () => {
  it.each([
    ['My  Moody\tBoard', 'my-moody-board-board.json'],
    ['plain', 'plain-board.json'],
  ])('names %j as %s', (title, name) => {
    expect(portableFileName(title)).toBe(name);
  });

  it.each([
    ['{"items": [', { kind: 'invalid', message: 'Invalid board JSON' }],
    ['{"items": {}}', { kind: 'ignored' }],
    ['[1]', { kind: 'ignored' }],
    ['null', { kind: 'ignored' }],
    ['{"items": [], "theme": "light"}', { kind: 'board', board: { title: 'Imported Board', items: [], connections: [], theme: 'light' } }],
    ['{"items": [], "title": "T", "connections": 3}', { kind: 'board', board: { title: 'T', items: [], connections: [], theme: 'dark' } }],
  ])('opens %s', (text, wanted) => {
    expect(readPortableBoard(text, 'dark')).toEqual(wanted);
  });
});
