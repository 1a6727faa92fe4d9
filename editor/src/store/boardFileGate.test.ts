import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { MIRROR_KEYS } from '../document/mirror';
import { projectDocumentText } from '../document/serialise';
import { finish } from '../document/recordsJson';
import type { Item } from '../document/types';
import { startEditor } from '../startup';
import { createBoardStore } from './createBoardStore';
import { BOARD_FILE_NOT_LOADED } from './documentSlice';
import { project } from './fixtureProject';
import { testPage, type TestPage } from './testSupport';

beforeEach(() => {
  vi.useFakeTimers();
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
  delete window.__korvoFlushPendingSave;
});

const PICTURE = 'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR4nGP4z8DwHwAFAAH/iZk9HQAAAABJRU5ErkJggg==';
const boardItems: Item[] = [
  { id: 'photo', kind: 'image', x: 0, y: 0, w: 100, h: 100, src: PICTURE },
  { id: 'note', kind: 'sticky', x: 200, y: 0, w: 220, h: 220, text: 'first' },
];
const boardFileText = finish(projectDocumentText(project(boardItems), 1));

type Load = () => Promise<unknown>;

/** Routes the page's native calls: the load to `load`, saves to a list of the documents written. */
function nativeCore(page: TestPage, load: Load) {
  const saved: { items: Item[]; boards: { items: Item[] }[] }[] = [];
  page.invoke.mockImplementation(async (command, args) => {
    if (command === 'load_board_state') return load();
    if (command === 'save_board_state') saved.push(JSON.parse((args as { jsonContent: string }).jsonContent));
    return null;
  });
  return saved;
}

/** A page whose mirror was written by an app session that loaded the board file and saved an edit. */
async function pageAfterOneSession(): Promise<TestPage> {
  const page = testPage({ native: true });
  nativeCore(page, async () => ({ content: boardFileText }));
  const store = createBoardStore(page.env);
  await startEditor(store, page.env);
  store.getState().updateItemText('note', 'second');
  await store.flushPendingSave();
  // The app's mirror holds the image item without its picture.
  expect(page.storage.getItem(MIRROR_KEYS.items)).not.toContain('base64');
  return page;
}

const pictures = (document: { items: Item[]; boards: { items: Item[] }[] }) =>
  [...document.items, ...document.boards.flatMap((record) => record.items)].filter((item) => item.kind === 'image').map((item) => item.src);

describe('a start from the picture-free mirror never writes the board file without its pictures', () => {
  it.each<[string, (answer: { later: Load }) => Load]>([
    ['a failed load', () => () => Promise.reject('Storage error: Board file is corrupt')],
    ['no board file', () => async () => null],
    ['text that is not JSON', () => async () => ({ content: '{"half":' })],
    ['a failed load answering after an edit', (answer) => answer.later],
  ])('after %s: no board-file save, the edit in the mirror, and the reason shown', async (_, makeLoad) => {
    const page = await pageAfterOneSession();
    let fail: (reason: unknown) => void = () => undefined;
    const answer = { later: () => new Promise((_resolve, reject) => (fail = reject)) };
    const saved = nativeCore(page, makeLoad(answer));
    const store = createBoardStore(page.env);
    const started = startEditor(store, page.env);
    const outcome = started.then(
      () => 'resolved',
      (error: Error) => error.message,
    );

    store.getState().updateItemText('note', 'third');
    await vi.advanceTimersByTimeAsync(300);
    fail('Storage error: slow disk');
    expect(await outcome).toBe(BOARD_FILE_NOT_LOADED);
    store.getState().updateItemText('note', 'fourth');
    await vi.advanceTimersByTimeAsync(300);
    await store.flushPendingSave();

    expect(saved).toEqual([]);
    expect(JSON.parse(page.storage.getItem(MIRROR_KEYS.items)!).find((item: Item) => item.id === 'note').text).toBe('fourth');
  });

  it('a late board file replaces the mirror, and saves taken before its answer never reach it', async () => {
    const page = await pageAfterOneSession();
    let answer: (value: unknown) => void = () => undefined;
    const saved = nativeCore(page, () => new Promise((resolve) => (answer = resolve)));
    const store = createBoardStore(page.env);
    const started = startEditor(store, page.env);

    store.getState().updateItemText('note', 'typed while loading');
    await vi.advanceTimersByTimeAsync(300);
    store.getState().updateItemText('note', 'typed just before the answer');
    answer({ content: boardFileText });
    await started;
    await vi.advanceTimersByTimeAsync(300);
    await store.flushPendingSave();
    expect(saved).toEqual([]);

    store.getState().updateItemText('note', 'typed after loading');
    await vi.advanceTimersByTimeAsync(300);
    expect(saved).toHaveLength(1);
    expect(pictures(saved[0])).toEqual([PICTURE, PICTURE]);
    expect(saved[0].items.find((item) => item.id === 'note')?.text).toBe('typed after loading');
  });

  it('after a failed load, writes the board file again once no image without its picture is left', async () => {
    const page = await pageAfterOneSession();
    const saved = nativeCore(page, () => Promise.reject('Storage error: unreadable'));
    const store = createBoardStore(page.env);
    await expect(startEditor(store, page.env)).rejects.toThrow(BOARD_FILE_NOT_LOADED);
    // A copy of the picture-less image lacks the picture too.
    store.getState().select(['photo']);
    store.getState().duplicateSelected();
    const copy = store.getState().selectedIds;
    await vi.advanceTimersByTimeAsync(300);
    store.getState().select(['photo']);
    store.getState().deleteSelected();
    await vi.advanceTimersByTimeAsync(300);
    expect(saved).toEqual([]);

    store.getState().select(copy);
    store.getState().deleteSelected();
    await vi.advanceTimersByTimeAsync(300);
    expect(saved.map((document) => document.items.map((item) => item.id))).toEqual([['note']]);
  });

  it('a board without pictures held during a slow load that then fails reaches the board file', async () => {
    const page = testPage({ native: true });
    page.storage.setItem(MIRROR_KEYS.items, JSON.stringify([boardItems[1]]));
    let fail: (reason: unknown) => void = () => undefined;
    const saved = nativeCore(page, () => new Promise((_resolve, reject) => (fail = reject)));
    const store = createBoardStore(page.env);
    const started = startEditor(store, page.env);
    store.getState().updateItemText('note', 'typed while loading');
    await vi.advanceTimersByTimeAsync(300);
    expect(saved).toEqual([]);

    fail('Storage error: slow disk');
    await started;
    await vi.advanceTimersByTimeAsync(300);
    expect(saved.map((document) => document.items[0].text)).toEqual(['typed while loading']);
  });
});
