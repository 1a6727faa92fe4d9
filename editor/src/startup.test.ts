import { afterEach, describe, expect, it, vi } from 'vitest';
import { MIRROR_KEYS } from './document/mirror';
import { startEditor } from './startup';
import { createBoardStore } from './store/createBoardStore';
import { testPage } from './store/testSupport';

afterEach(() => {
  vi.restoreAllMocks();
  delete window.__korvoFlushPendingSave;
});

const boardFile = {
  schemaVersion: '1.0.0',
  id: 'korvo-board-current',
  title: 'From disk',
  theme: 'light',
  projectName: 'Disk project',
  boards: [{ id: 'b-disk', name: 'From disk', items: [{ id: 'd', kind: 'node', x: 0, y: 0 }], connections: [] }],
  activeBoardId: 'b-disk',
  createdAt: 1,
  updatedAt: 1,
};

describe('editor start', () => {
  it('shows the mirror first, then the board file, and edits reach the board file on quit', async () => {
    const page = testPage({ native: true });
    page.storage.setItem(MIRROR_KEYS.items, '[{"id":"m","kind":"node","x":0,"y":0}]');
    page.storage.setItem(MIRROR_KEYS.title, 'From mirror');
    let answerLoad: (value: unknown) => void = () => undefined;
    page.invoke.mockImplementation(async (command: string) => {
      if (command === 'load_board_state') return new Promise((resolve) => (answerLoad = resolve));
      return null;
    });
    const store = createBoardStore(page.env);
    const started = startEditor(store, page.env);
    expect(store.getState()).toMatchObject({ title: 'From mirror', items: [expect.objectContaining({ id: 'm' })] });

    answerLoad({ content: JSON.stringify(boardFile), revision: 0, isRecovered: false });
    await started;
    expect(store.getState()).toMatchObject({ title: 'From disk', theme: 'light', projectName: 'Disk project', activeBoardId: 'b-disk' });
    expect(page.invoke).toHaveBeenCalledWith('set_dock_icon', { theme: 'light' });

    store.getState().updateItemText('d', 'edited');
    await window.__korvoFlushPendingSave!();
    const [, args] = page.invoke.mock.calls.find(([command]) => command === 'save_board_state')!;
    const saved = JSON.parse((args as { jsonContent: string }).jsonContent);
    expect(saved.boards[0]).toMatchObject({ id: 'b-disk', items: [expect.objectContaining({ text: 'edited' })] });
  });

  it.each([
    ['a failed load', () => Promise.reject('Storage error: Board file is corrupt')],
    ['no board file', async () => null],
    ['text that is not JSON', async () => ({ content: '{"half":' })],
  ])('keeps the start-up state after %s', async (_, load) => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const page = testPage({ native: true });
    page.storage.setItem(MIRROR_KEYS.title, 'Kept');
    page.invoke.mockImplementation(async (command: string) => (command === 'load_board_state' ? load() : null));
    const store = createBoardStore(page.env);
    await startEditor(store, page.env);
    expect(store.getState().title).toBe('Kept');
  });

  it('keeps every board of a browser project across a reload', async () => {
    const page = testPage();
    const first = createBoardStore(page.env);
    first.getState().addBoard('Second');
    first.getState().addItem({ id: 'x', kind: 'sticky', x: 0, y: 0 });
    await first.flushPendingSave();

    const reloaded = createBoardStore(page.env);
    await startEditor(reloaded, page.env);
    expect(reloaded.getState().boards.map((b) => b.name)).toEqual(['Board 1', 'Second']);
    expect(reloaded.getState()).toMatchObject({ title: 'Second', items: [expect.objectContaining({ id: 'x' })] });
  });
});
