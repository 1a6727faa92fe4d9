import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { MIRROR_KEYS } from '../document/mirror';
import { link, node, TEST_FRAME_MS, testPage, testStore } from './testSupport';

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

describe('project boards', () => {
  it('adds a board: the current one is rebuilt, the new one opens empty with fresh history', () => {
    const page = testPage();
    const store = testStore([node('a')], [], page);
    store.getState().updateItemStyle('a', { bg: '#123456' });
    store.getState().panBy(10, 20);
    const id = store.getState().addBoard('  ');
    const s = store.getState();
    expect(id).toMatch(/^board-[0-9a-z]+-[0-9a-z]{4}$/);
    expect(s).toMatchObject({ activeBoardId: id, title: 'Board 2', items: [], panX: 0, targetPanX: 0, past: [], future: [] });
    expect(s.boards[0]).toEqual({
      id: 'board-1',
      name: 'Board 1',
      items: [expect.objectContaining({ bg: '#123456' })],
      connections: [],
      panX: 10,
      panY: 20,
      zoom: 1,
      updatedAt: page.clock.now,
    });
    // The mirror learns of the switch from the save that follows it, whose quiet period starts
    // once the new board has been drawn.
    vi.advanceTimersByTime(250);
    expect(page.storage.getItem(MIRROR_KEYS.activeBoardId)).toBeNull();
    vi.advanceTimersByTime(TEST_FRAME_MS);
    expect(page.storage.getItem(MIRROR_KEYS.activeBoardId)).toBe(id);
  });

  it('switches back to a board with its own items and view', () => {
    const store = testStore([node('a')]);
    store.getState().panBy(7, 8);
    const other = store.getState().addBoard('Other');
    store.getState().switchBoard('board-1');
    expect(store.getState()).toMatchObject({ title: 'Board 1', panX: 7, targetPanY: 8, items: [expect.objectContaining({ id: 'a' })] });
    store.getState().switchBoard('unknown');
    expect(store.getState().activeBoardId).toBe('board-1');
    expect(store.getState().boards.map((b) => b.id)).toEqual(['board-1', other]);
  });

  it('duplicates the active board from its live items with fresh ids and mapped connections', () => {
    const store = testStore([node('a'), node('b')], [link('ab', 'a', 'b'), link('ax', 'a', 'elsewhere')]);
    store.getState().updateItemText('a', 'live text not yet in the record');
    const copyId = store.getState().duplicateBoard('board-1');
    const s = store.getState();
    expect(s).toMatchObject({ activeBoardId: copyId, title: 'Board 1 (Copy)' });
    const [a, b] = s.items;
    expect(a.text).toBe('live text not yet in the record');
    expect([a.id, b.id]).not.toContain('a');
    expect(s.connections.map((c) => [c.fromId, c.toId])).toEqual([
      [a.id, b.id],
      [a.id, 'elsewhere'],
    ]);
    expect(store.getState().duplicateBoard('nope')).toBe('');
  });

  it('deletes the active board of two and opens the other with its own view; the last board stays', () => {
    const store = testStore([node('a')]);
    store.getState().panBy(5, 5);
    const second = store.getState().addBoard('Second');
    store.getState().switchBoard('board-1');
    store.getState().deleteBoard('board-1');
    expect(store.getState()).toMatchObject({ activeBoardId: second, title: 'Second', panX: 0, items: [] });
    store.getState().deleteBoard(second);
    expect(store.getState().boards.map((b) => b.id)).toEqual([second]);
  });

  it('renames a board; the active one also takes the title', () => {
    const store = testStore();
    store.getState().renameBoard('board-1', '   ');
    expect(store.getState().title).toBe('Untitled');
    expect(store.getState().boards[0].name).toBe('Untitled');
  });

  it('saves the board list so a quit right after a board change keeps it', async () => {
    const page = testPage({ native: true });
    const store = testStore([], [], page);
    const id = store.getState().addBoard('Kept');
    await store.flushPendingSave();
    const saved = JSON.parse((page.invoke.mock.calls.at(-1)![1] as { jsonContent: string }).jsonContent);
    expect(saved.activeBoardId).toBe(id);
    expect(saved.boards.map((b: { name: string }) => b.name)).toEqual(['Board 1', 'Kept']);
  });
});

describe('title, theme and project name', () => {
  it('names a board of spaces "Untitled" and updates its record', () => {
    const store = testStore();
    store.getState().setTitle('   ');
    expect(store.getState().title).toBe('Untitled');
    expect(store.getState().boards[0].name).toBe('Untitled');
  });

  it('follows the theme with the body class and the dock icon', () => {
    const page = testPage({ native: true });
    const store = testStore([], [], page);
    store.getState().toggleTheme();
    expect(document.body.classList.contains('theme-light')).toBe(true);
    expect(page.invoke).toHaveBeenCalledWith('set_dock_icon', { theme: 'light' });
    store.getState().toggleTheme();
    expect(document.body.classList.contains('theme-light')).toBe(false);
  });

  it('writes the project name at once', () => {
    const page = testPage();
    testStore([], [], page).getState().setProjectName('  ');
    expect(page.storage.getItem(MIRROR_KEYS.projectName)).toBe('Project 1');
  });
});

describe('opening a portable board', () => {
  it('replaces the content, keeps id and view, empties selection and history', () => {
    const page = testPage();
    const store = testStore([node('a')], [], page);
    store.getState().updateItemStyle('a', { bg: '#000000' });
    store.getState().select(['a']);
    store.getState().panBy(3, 3);
    const itemWrites = vi.spyOn(page.storage, 'setItem');
    store.getState().openPortableBoard({ title: 'Imported', items: [node('z')], connections: [], theme: 'light' });
    expect(store.getState()).toMatchObject({
      activeBoardId: 'board-1',
      title: 'Imported',
      theme: 'light',
      panX: 3,
      selectedIds: [],
      past: [],
      items: [expect.objectContaining({ id: 'z' })],
    });
    expect(itemWrites).not.toHaveBeenCalled();
    vi.advanceTimersByTime(TEST_FRAME_MS + 250);
    expect(page.storage.getItem(MIRROR_KEYS.title)).toBe('Imported');
    // One write of the items, and the board list holding the same items, both after the open.
    expect(itemWrites.mock.calls.filter(([key]) => key === MIRROR_KEYS.items)).toHaveLength(1);
    expect(JSON.parse(page.storage.getItem(MIRROR_KEYS.boards)!)[0].items).toEqual(JSON.parse(page.storage.getItem(MIRROR_KEYS.items)!));
  });
});
