import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { MIRROR_KEYS } from '../document/mirror';
import { serialiseProject } from '../document/serialise';
import type { Item } from '../document/types';
import { saveSnapshot } from './saveScheduler';
import { MemoryStorage, node, TEST_FRAME_MS, testPage, testStore } from './testSupport';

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

  it('in the desktop app keeps inline pictures out of the mirror and in the board file; in a browser, in the mirror', () => {
    const inline = 'data:image/webp;base64,UklGRgAAAA';
    const items: Item[] = [
      { id: 'p', kind: 'image', x: 0, y: 0, w: 40, h: 40, src: inline },
      { id: 'r', kind: 'image', x: 0, y: 0, w: 40, h: 40, src: 'https://example.com/a.png' },
    ];
    for (const native of [true, false]) {
      const page = testPage({ native });
      const store = testStore(items, [], page);
      store.getState().updateItemText('r', 'edited');
      vi.advanceTimersByTime(250);
      const mirrorSources = [
        JSON.parse(page.storage.getItem(MIRROR_KEYS.items)!),
        JSON.parse(page.storage.getItem(MIRROR_KEYS.boards)!)[0].items,
      ].map((list: Item[]) => list.map((item) => item.src));
      const expected = [native ? undefined : inline, 'https://example.com/a.png'];
      expect(mirrorSources).toEqual([expected, expected]);
      if (native) {
        const [saved] = savedDocuments(page);
        expect([saved.items[0].src, saved.boards[0].items[0].src]).toEqual([inline, inline]);
      }
    }
  });

  it('does not offer a mirror key a text as long as one it refused for room, and still writes shorter ones', () => {
    const page = testPage();
    class SmallStorage extends MemoryStorage {
      setItem(key: string, value: string) {
        if (key === MIRROR_KEYS.items && value.length > 300) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
        super.setItem(key, value);
      }
    }
    const storage = new SmallStorage();
    page.env.storage = () => storage;
    const writes = vi.spyOn(storage, 'setItem');
    const store = testStore([node('a')], [], page);
    const save = (text: string) => {
      store.getState().updateItemText('a', text);
      vi.advanceTimersByTime(250);
    };
    save('x'.repeat(400));
    save('x'.repeat(500));
    save('x'.repeat(400));
    save('short');
    const itemWrites = writes.mock.calls.filter(([key]) => key === MIRROR_KEYS.items).map(([, value]) => value.length);
    expect(itemWrites).toHaveLength(2);
    expect(itemWrites[0]).toBeGreaterThan(400);
    expect(itemWrites[1]).toBeLessThan(300);
    expect(JSON.parse(storage.getItem(MIRROR_KEYS.items)!)[0].text).toBe('short');
    // The other keys were written by every save.
    expect(writes.mock.calls.filter(([key]) => key === MIRROR_KEYS.boards)).toHaveLength(4);
  });

  it('builds a large save over several tasks, and a flush finishes it at once', async () => {
    let clock = 0;
    vi.spyOn(performance, 'now').mockImplementation(() => (clock += 1));
    const page = testPage({ native: true });
    const items = Array.from({ length: 60 }, (_, i) => node(`n${i}`, i * 10, 0));
    const store = testStore(items, [], page);
    store.getState().updateItemText('n0', 'changed');
    const expected = serialiseProject(saveSnapshot(store.getState(), page.clock.now), page.clock.now);
    vi.advanceTimersByTime(249);
    // The quiet period ends; the save's first slice runs, the rest waits for later tasks.
    vi.advanceTimersToNextTimer();
    expect(savedDocuments(page)).toHaveLength(0);
    await store.flushPendingSave();
    const calls = page.invoke.mock.calls.filter(([command]) => command === 'save_board_state');
    expect(calls.map(([, args]) => (args as { jsonContent: string }).jsonContent)).toEqual([expected]);
    vi.runAllTimers();
    expect(savedDocuments(page)).toHaveLength(1);

    store.getState().updateItemText('n1', 'sliced');
    vi.runAllTimers();
    expect(savedDocuments(page).map((doc) => doc.items[1].text)).toEqual(['', 'sliced']);
  });

  it('after a board is opened, starts the quiet period once its first frame is drawn', () => {
    const page = testPage({ native: true });
    const store = testStore([node('a')], [], page);
    store.getState().openPortableBoard({ title: 'Big', items: [node('b')], connections: [], theme: 'dark' });
    vi.advanceTimersByTime(TEST_FRAME_MS - 1);
    // An edit before that frame does not start the quiet period early either.
    store.getState().updateItemText('b', 'typed');
    vi.advanceTimersByTime(250);
    expect(savedDocuments(page)).toHaveLength(0);
    vi.advanceTimersByTime(1);
    const saves = savedDocuments(page);
    expect(saves.map((doc) => [doc.title, doc.items[0].text])).toEqual([['Big', 'typed']]);
  });
});
