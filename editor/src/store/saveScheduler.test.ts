import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { MIRROR_KEYS } from '../document/mirror';
import { node, testPage, testStore } from './testSupport';

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

const savedDocuments = (page: ReturnType<typeof testPage>) =>
  page.invoke.mock.calls
    .filter(([command]) => command === 'save_board_state')
    .map(([, args]) => JSON.parse((args as { jsonContent: string }).jsonContent));

describe('save scheduler', () => {
  it('writes one save holding the third of three edits made within 200 ms', () => {
    const page = testPage({ native: true });
    const store = testStore([node('a')], [], page);
    store.getState().updateItemText('a', 'one');
    vi.advanceTimersByTime(100);
    store.getState().updateItemText('a', 'two');
    vi.advanceTimersByTime(100);
    store.getState().updateItemText('a', 'three');
    vi.advanceTimersByTime(249);
    expect(savedDocuments(page)).toHaveLength(0);
    vi.advanceTimersByTime(1);
    const saves = savedDocuments(page);
    expect(saves).toHaveLength(1);
    expect(saves[0].items[0].text).toBe('three');
    expect(saves[0].boards[0].items[0].text).toBe('three');
  });

  it('writes the seven mirror keys with the active record refreshed from the live view', () => {
    const page = testPage();
    const store = testStore([node('a')], [], page);
    store.getState().panBy(30, 40);
    store.getState().setTitle('  Ideas ');
    vi.advanceTimersByTime(250);
    const read = (key: string) => page.storage.getItem(key);
    expect(read(MIRROR_KEYS.title)).toBe('Ideas');
    expect(read(MIRROR_KEYS.theme)).toBe('dark');
    expect(read(MIRROR_KEYS.projectName)).toBe('Project 1');
    expect(read(MIRROR_KEYS.activeBoardId)).toBe('board-1');
    expect(JSON.parse(read(MIRROR_KEYS.items)!)).toHaveLength(1);
    expect(JSON.parse(read(MIRROR_KEYS.connections)!)).toEqual([]);
    expect(JSON.parse(read(MIRROR_KEYS.boards)!)[0]).toMatchObject({ name: 'Ideas', panX: 30, panY: 40, zoom: 1 });
    // The browser has no board file.
    expect(page.invoke).not.toHaveBeenCalledWith('save_board_state', expect.anything());
  });

  it('logs a failed save, keeps the store, and the next save writes the current state', async () => {
    const page = testPage({ native: true });
    const errors = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    page.invoke.mockRejectedValueOnce('Storage error: disk full');
    const store = testStore([node('a')], [], page);
    store.getState().updateItemText('a', 'first');
    await vi.advanceTimersByTimeAsync(250);
    expect(errors).toHaveBeenCalledWith('Failed to save board state:', 'Storage error: disk full');
    store.getState().updateItemText('a', 'second');
    await vi.advanceTimersByTimeAsync(250);
    expect(savedDocuments(page).map((doc) => doc.items[0].text)).toEqual(['first', 'second']);
  });

  it('flushes a pending save at once and resolves after the native save answered', async () => {
    const page = testPage({ native: true });
    let answer: (value: unknown) => void = () => undefined;
    page.invoke.mockImplementation(() => new Promise((resolve) => (answer = resolve)));
    const store = testStore([node('a')], [], page);
    store.getState().updateItemText('a', 'last words');
    let resolved = false;
    const flushed = store.flushPendingSave().then(() => (resolved = true));
    expect(savedDocuments(page)[0].items[0].text).toBe('last words');
    await Promise.resolve();
    expect(resolved).toBe(false);
    answer({ success: true, revision: 1 });
    await flushed;
    expect(resolved).toBe(true);
    vi.advanceTimersByTime(1000);
    expect(savedDocuments(page)).toHaveLength(1);
  });

  it('schedules nothing for view, selection and tool changes', () => {
    const page = testPage({ native: true });
    const store = testStore([node('a')], [], page);
    const s = store.getState();
    s.zoomBy(-1, 0, 0, true);
    s.select(['a']);
    s.setTool('hand');
    s.moveItems(['a'], 5, 5);
    vi.advanceTimersByTime(1000);
    expect(page.storage.length).toBe(0);
    expect(savedDocuments(page)).toHaveLength(0);
  });
});
