import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { AREA_MIN_LENGTH, AREA_PART_LENGTH, PIECE_LENGTH, type SaveAreaHost, invoke, pieceBounds } from './bridge';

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
  vi.restoreAllMocks();
  delete window.__korvoNative;
  delete window.__korvoSaveArea;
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

  it('sends a string longer than one piece in pieces, then commits them', async () => {
    const fetchStub = vi.fn(async (url: string, _init: RequestInit) =>
      url.includes('&piece=') ? new Response(null, { status: 204 }) : new Response('{"success":true,"revision":7}'),
    );
    vi.stubGlobal('fetch', fetchStub);
    const jsonContent = '\u{1F600}'.repeat(PIECE_LENGTH / 2) + 'tail';
    await expect(invoke('save_board_state', { jsonContent })).resolves.toEqual({ success: true, revision: 7 });

    const calls = fetchStub.mock.calls.map(([url, init]) => ({ url: new URL(url), body: init.body as string }));
    const commit = calls.at(-1)!;
    const pieces = calls.slice(0, -1);
    const upload = commit.url.searchParams.get('upload');
    expect(upload).toMatch(/^[0-9a-f]{32}$/);
    expect(commit.url.pathname).toBe('/save_board_state');
    expect(Object.fromEntries(commit.url.searchParams)).toEqual({ arg: 'jsonContent', upload, pieces: '2' });
    expect(commit.body).toBeUndefined();
    expect(pieces.map(({ url }) => url.searchParams.get('upload'))).toEqual([upload, upload]);
    const ordered = pieces.sort((a, b) => Number(a.url.searchParams.get('piece')) - Number(b.url.searchParams.get('piece')));
    expect(ordered.map(({ body }) => body).join('')).toBe(jsonContent);
  });

  it('rejects with the native text when a piece is refused, and sends nothing more', async () => {
    const fetchStub = vi.fn(async (url: string, _init: RequestInit) => {
      if (url.includes('&piece=0&')) return new Response('"Upload is too large"', { status: 400 });
      await new Promise((resolve) => setTimeout(resolve, 5));
      return new Response(null, { status: 204 });
    });
    vi.stubGlobal('fetch', fetchStub);
    const jsonContent = 'x'.repeat(PIECE_LENGTH * 8 + 1);
    await expect(invoke('save_board_state', { jsonContent })).rejects.toBe('Upload is too large');
    await new Promise((resolve) => setTimeout(resolve, 50));
    // The pieces already on their way when the refusal came, and no other piece and no commit.
    expect(fetchStub.mock.calls.map(([url]) => new URL(url).searchParams.get('piece'))).toEqual(['0', '1', '2', '3']);
  });
});

// The page extension played in memory: each area is as large as asked for (and `spare` bytes
// more), or refused.
function fakeSaveArea({ refuse = false, spare = 0 } = {}) {
  const areas: Uint8Array[] = [];
  const host: SaveAreaHost = {
    request: (bytes, done) => {
      if (refuse) return done(null, 'Save area of 1 bytes is over the limit of 0');
      areas.push(new Uint8Array(bytes + spare));
      done({ id: areas.length, bytes: areas.at(-1)! });
    },
  };
  window.__korvoSaveArea = host;
  /** The text the native side would read for a call through the area. */
  const received = (url: string) => {
    const query = new URL(url).searchParams;
    const area = areas[Number(query.get('area')) - 1];
    return new TextDecoder().decode(area.subarray(0, Number(query.get('length'))));
  };
  return { areas, received };
}

describe('invoke through the save area', () => {
  const longText = (unit: string) => `{"title":"${unit.repeat(AREA_MIN_LENGTH / unit.length)}"}`;

  it('writes a long string into the area, sends only its length, and keeps the area for the next call', async () => {
    const { areas, received } = fakeSaveArea();
    const sent: string[] = [];
    vi.stubGlobal(
      'fetch',
      vi.fn(async (url: string, init: RequestInit) => {
        expect(init.body).toBeUndefined();
        sent.push(received(url));
        return new Response('{"success":true,"revision":3}');
      }),
    );
    const first = longText('ab');
    const second = longText('c');
    await expect(invoke('save_board_state', { jsonContent: first })).resolves.toEqual({ success: true, revision: 3 });
    await invoke('save_board_state', { jsonContent: second });
    expect(sent).toEqual([first, second]);
    expect(areas).toHaveLength(1);
  });

  it('gets a larger area when the UTF-8 bytes outgrow it, and never cuts a character', async () => {
    const { areas, received } = fakeSaveArea();
    const urls: string[] = [];
    vi.stubGlobal(
      'fetch',
      vi.fn(async (url: string) => {
        urls.push(url);
        return new Response('null');
      }),
    );
    const text = longText('a\u{1F600}\u00e9\u2014');
    await invoke('save_board_state', { jsonContent: text });
    expect(areas.map((area) => area.length)).toEqual([text.length, expect.any(Number)]);
    expect(new URL(urls[0]).searchParams.get('area')).toBe('2');
    expect(received(urls[0])).toBe(text);
  });

  it('reports each part as it is written, before writing the next, then commits the length of the whole', async () => {
    const { areas } = fakeSaveArea({ spare: 4 * AREA_PART_LENGTH });
    // Two and a half parts, with a surrogate pair across the first part's end.
    const text = 'a'.repeat(AREA_PART_LENGTH - 1) + '\u{1F600}' + '\u00e9'.repeat(AREA_PART_LENGTH * 1.5);
    const requests: { query: URLSearchParams; writtenThen: string }[] = [];
    vi.stubGlobal(
      'fetch',
      vi.fn(async (url: string) => {
        const query = new URL(url).searchParams;
        const upto = Number(query.get('ready') ?? query.get('length'));
        // What the area holds when the request leaves, one byte past what it names.
        requests.push({ query, writtenThen: new TextDecoder().decode(areas[0].subarray(0, upto + 1)) });
        return query.has('ready') ? new Response(null, { status: 204 }) : new Response('{"success":true}');
      }),
    );
    await expect(invoke('save_board_state', { jsonContent: text })).resolves.toEqual({ success: true });

    const encoded = new TextEncoder().encode(text);
    const readies = requests.slice(0, -1).map(({ query }) => Number(query.get('ready')));
    // The pair stays whole in the second part; each later part holds 2 bytes a unit.
    expect(readies).toEqual([AREA_PART_LENGTH - 1, AREA_PART_LENGTH - 1 + 4 + 2 * (AREA_PART_LENGTH - 2)]);
    for (const [index, ready] of readies.entries()) {
      expect(requests[index].writtenThen).toBe(new TextDecoder().decode(encoded.subarray(0, ready)) + '\0');
    }
    const commit = requests.at(-1)!.query;
    expect(commit.get('length')).toBe(String(encoded.length));
    expect(new Set(requests.map(({ query }) => query.get('call'))).size).toBe(1);
    expect(new TextDecoder().decode(areas[0].subarray(0, encoded.length))).toBe(text);
  });

  it('sends the string the ordinary way when the area is refused', async () => {
    fakeSaveArea({ refuse: true });
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const fetchStub = answerWith(200, 'null');
    const text = longText('x');
    await invoke('save_board_state', { jsonContent: text });
    const [url, init] = fetchStub.mock.calls[0];
    expect(url).toBe('ipc://localhost/save_board_state?arg=jsonContent');
    expect(init.body).toBe(text);
  });

  it('lets one call at a time use the area: the next one writes only after the answer', async () => {
    const { received } = fakeSaveArea();
    const answers: (() => void)[] = [];
    const seenAtSend: string[] = [];
    vi.stubGlobal(
      'fetch',
      vi.fn((url: string) => {
        seenAtSend.push(received(url));
        return new Promise<Response>((resolve) => answers.push(() => resolve(new Response('null'))));
      }),
    );
    const first = longText('1');
    const second = longText('2');
    const calls = [invoke('save_board_state', { jsonContent: first }), invoke('save_board_state', { jsonContent: second })];
    await vi.waitFor(() => expect(answers).toHaveLength(1));
    await new Promise((resolve) => setTimeout(resolve, 10));
    expect(answers).toHaveLength(1);
    answers[0]();
    await vi.waitFor(() => expect(answers).toHaveLength(2));
    answers[1]();
    await Promise.all(calls);
    expect(seenAtSend).toEqual([first, second]);
  });
});

describe('pieceBounds', () => {
  it.each([
    ['an empty text', '', [0]],
    ['a text of whole pieces', 'abcdef', [0, 3, 6]],
    ['a short last piece', 'abcdefg', [0, 3, 6, 7]],
    ['a pair that would be cut', 'ab\u{1F600}cd', [0, 2, 5, 6]],
  ])('cuts %s between whole characters', (_case, text, bounds) => {
    expect(pieceBounds(text, 3)).toEqual(bounds);
  });
});
