import { afterEach, describe, expect, it, vi } from 'vitest';
import type { FileSaveDeps } from '../store/fileSave';
import { copyBoardJson, openBoardJson, saveBoardJson } from './portableBoard';
import { node, testStore } from '../store/testSupport';

afterEach(() => {
  vi.restoreAllMocks();
});

function deps(native: boolean, dialog: string | null, write: () => Promise<unknown> = async () => null) {
  const invoke = vi.fn(write);
  const download = vi.fn();
  const d: FileSaveDeps = {
    isNative: () => native,
    saveDialog: vi.fn(async () => dialog),
    invoke: invoke as FileSaveDeps['invoke'],
    download,
  };
  return { d, invoke, download };
}

describe('board menu: portable boards', () => {
  it('copies title, items and connections, or reports a blocked clipboard', async () => {
    const store = testStore([node('a')]);
    const writeText = vi.fn(async (_text: string) => undefined);
    expect(await copyBoardJson(store, { writeText })).toBe('Board JSON copied to clipboard!');
    expect(Object.keys(JSON.parse(writeText.mock.calls[0][0]))).toEqual(['title', 'items', 'connections']);
    const blocked = { writeText: async () => Promise.reject(new Error('denied')) };
    expect(await copyBoardJson(store, blocked)).toBe('Share failed (clipboard blocked)');
  });

  it('saves through the dialog and the native writer under the board file name', async () => {
    const store = testStore([node('a')]);
    store.getState().setTitle('Summer Trip');
    const { d, invoke } = deps(true, '/home/u/summer.json');
    expect(await saveBoardJson(store, d)).toBe('Exported board file');
    expect(d.saveDialog).toHaveBeenCalledWith({ defaultPath: 'summer-trip-board.json', filters: [{ name: 'JSON', extensions: ['json'] }] });
    const [command, args] = invoke.mock.calls[0] as unknown as [string, { destinationPath: string; dataUrl: string }];
    expect(command).toBe('write_export_file');
    expect(args.destinationPath).toBe('/home/u/summer.json');
    const [, base64] = args.dataUrl.split(',');
    const written = JSON.parse(new TextDecoder().decode(Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))));
    expect(Object.keys(written)).toEqual(['title', 'items', 'connections', 'date']);
    expect(written.date).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
  });

  it('says nothing when the dialog is cancelled and falls back to a download when writing fails', async () => {
    const store = testStore();
    const cancelled = deps(true, null);
    expect(await saveBoardJson(store, cancelled.d)).toBeNull();
    expect(cancelled.download).not.toHaveBeenCalled();
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const refused = deps(true, '/x.json', async () => Promise.reject('Export error: refused'));
    expect(await saveBoardJson(store, refused.d)).toBe('Exported board file');
    expect(refused.download).toHaveBeenCalledWith(expect.any(Blob), 'board-1-board.json');
  });

  it.each([
    ['{"items": [{"id": "z", "kind": "node", "x": 0, "y": 0}]}', 'Imported board file', ['z']],
    ['not json', 'Invalid board JSON', ['a']],
    ['{"items": {"id": "z"}}', null, ['a']],
  ])('opens %s with message %j', async (text, message, ids) => {
    const store = testStore([node('a')]);
    expect(await openBoardJson(store, new Blob([text]))).toBe(message);
    expect(store.getState().items.map((item) => item.id)).toEqual(ids);
  });
});
