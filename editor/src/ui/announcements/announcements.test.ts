import { afterEach, describe, expect, it, vi } from 'vitest';
import { addDismissed, noticeToShow, readBootstrap, type Bootstrap, type RemoteMessage } from './announcementModel';
import { pollAnnouncements } from './schedule';

const message = (id: string, extra: Partial<RemoteMessage> = {}): RemoteMessage => ({
  id,
  kind: 'info',
  title: `Title ${id}`,
  body: 'Body',
  ctaUrl: 'https://korvo.test/x',
  ctaLabel: null,
  isPinned: false,
  ...extra,
});
const answer = (extra: Partial<Bootstrap> = {}): Bootstrap => ({ ok: true, messages: [], latestRelease: null, updateAvailable: false, ...extra });
const release = { version: '1.3.0', notes: 'Faster', downloadUrl: null, downloadPageUrl: 'https://korvo.test/dl', isMandatory: false };

describe('announcement bar content', () => {
  it('shows a mandatory release over a pinned message, without a dismiss cross', () => {
    const notice = noticeToShow(
      answer({ messages: [message('m', { isPinned: true })], latestRelease: { ...release, isMandatory: true }, updateAvailable: true }),
      ['release_1.3.0'],
    );
    expect(notice).toMatchObject({
      id: 'release_1.3.0',
      title: 'Korvo 1.3.0 is available',
      body: 'Faster',
      dismissible: false,
      link: { href: 'https://korvo.test/dl', label: 'Download' },
    });
  });

  it('prefers the first visible message to an optional release, and skips dismissed ones', () => {
    const state = answer({ messages: [message('a'), message('b', { kind: 'warning' })], latestRelease: release, updateAvailable: true });
    expect(noticeToShow(state, [])?.id).toBe('a');
    expect(noticeToShow(state, ['a'])).toMatchObject({ id: 'b', dot: '#f59e0b', link: { label: 'Open' } });
    expect(noticeToShow(state, ['a', 'b'])?.id).toBe('release_1.3.0');
    expect(noticeToShow(state, ['a', 'b', 'release_1.3.0'])).toBeNull();
    expect(noticeToShow({ ...state, messages: [], updateAvailable: false }, [])).toBeNull();
  });

  it.each([
    ['http://korvo.test/x', null],
    ['javascript:alert(1)', null],
    ['https://korvo.test/y', 'https://korvo.test/y'],
  ])('links to %s only when it is https', (ctaUrl, href) => {
    expect(noticeToShow(answer({ messages: [message('m', { ctaUrl })] }), [])?.link?.href ?? null).toBe(href);
  });

  it('keeps the 100 most recent dismissals', () => {
    let dismissed: string[] = [];
    for (let index = 0; index < 105; index++) dismissed = addDismissed(dismissed, `n${index}`);
    expect(dismissed).toHaveLength(100);
    expect(dismissed[0]).toBe('n5');
    expect(addDismissed(dismissed, 'n5').at(-1)).toBe('n5');
  });

  it('accepts only answers with ok true', () => {
    expect(readBootstrap({ ok: false, messages: [] })).toBeNull();
    expect(readBootstrap('nope')).toBeNull();
    expect(readBootstrap({ ok: true })).toEqual(answer());
  });
});

describe('announcement polling', () => {
  afterEach(() => vi.useRealTimers());

  it('never fetches without a service address', async () => {
    vi.useFakeTimers();
    const fetch = vi.fn();
    pollAnnouncements({ baseUrl: '', platform: 'linux', fetch, now: Date.now, target: window }, vi.fn());
    window.dispatchEvent(new Event('focus'));
    await vi.advanceTimersByTimeAsync(3 * 60 * 60 * 1000);
    expect(fetch).not.toHaveBeenCalled();
  });

  it('fetches after 1.5 s, every 30 minutes, and on focus once 5 minutes have passed; bad answers change nothing', async () => {
    vi.useFakeTimers();
    const fetch = vi.fn(async (_url: string) => new Response(JSON.stringify(answer({ messages: [message('m')] }))));
    const onAnswer = vi.fn();
    const stop = pollAnnouncements(
      { baseUrl: 'https://notices.korvo.test', platform: 'linux', fetch: fetch as unknown as typeof globalThis.fetch, now: Date.now, target: window },
      onAnswer,
    );
    await vi.advanceTimersByTimeAsync(1499);
    expect(fetch).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(fetch.mock.calls[0][0]).toBe('https://notices.korvo.test/api/app/bootstrap?version=1.2.1&platform=linux');
    expect(onAnswer).toHaveBeenCalledTimes(1);
    window.dispatchEvent(new Event('focus'));
    expect(fetch).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(5 * 60 * 1000);
    window.dispatchEvent(new Event('focus'));
    expect(fetch).toHaveBeenCalledTimes(2);
    fetch.mockImplementation(async () => new Response('down', { status: 503 }));
    await vi.advanceTimersByTimeAsync(25 * 60 * 1000 + 1500);
    expect(fetch).toHaveBeenCalledTimes(3);
    expect(onAnswer).toHaveBeenCalledTimes(2);
    stop();
  });
});
