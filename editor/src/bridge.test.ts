import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { invoke } from './bridge';

// The native side is played by a fetch stub that records each request and answers as the shell does.
function answerWith(status: number, body: string) {
  const fetchStub = vi.fn(async (_url: string, _init: RequestInit) => new Response(body, { status }));
  vi.stubGlobal('fetch', fetchStub);
  return fetchStub;
}

beforeEach(() => {
  window.__korvoNative = { platform: 'linux' };
});

afterEach(() => {
  vi.unstubAllGlobals();
  delete window.__korvoNative;
});

describe('invoke', () => {
  it('sends one string argument as the body itself, its key in the address', async () => {
    const fetchStub = answerWith(200, '{"success":true,"revision":5}');
    const jsonContent = '{"title": "caf\u00e9 \\"quoted\\"\\n"}';
    await expect(invoke('save_board_state', { jsonContent })).resolves.toEqual({ success: true, revision: 5 });
    const [url, init] = fetchStub.mock.calls[0];
    expect(url).toBe('ipc://localhost/save_board_state?arg=jsonContent');
    expect(init.body).toBe(jsonContent);
  });

  it.each([
    ['no arguments', {}],
    ['two arguments', { path: '/a.png', quality: 90 }],
    ['one argument that is not a string', { options: { defaultPath: 'x.png' } }],
  ])('sends %s as a JSON object', async (_case, args) => {
    const fetchStub = answerWith(200, 'null');
    await invoke('any_command', args);
    const [url, init] = fetchStub.mock.calls[0];
    expect(url).toBe('ipc://localhost/any_command');
    expect(JSON.parse(init.body as string)).toEqual(args);
  });

  it('rejects with the native error text', async () => {
    answerWith(400, '"Storage error: Board schema validation failed: missing field `id`"');
    await expect(invoke('save_board_state', { jsonContent: '{}' })).rejects.toBe('Storage error: Board schema validation failed: missing field `id`');
  });
});
