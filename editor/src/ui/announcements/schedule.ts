// Polling the announcement service: 1.5 s after start, then every 30 minutes, and on window focus
// when the last fetch is at least 5 minutes old. No service address means no fetch at all.

import { EDITOR_VERSION, readBootstrap, type Bootstrap } from './announcementModel';

const FIRST_MS = 1500;
const EVERY_MS = 30 * 60 * 1000;
const FOCUS_AFTER_MS = 5 * 60 * 1000;

export interface PollDeps {
  baseUrl: string;
  platform: 'windows' | 'macos' | 'linux';
  fetch: typeof fetch;
  now: () => number;
  target: Pick<Window, 'addEventListener' | 'removeEventListener'>;
}

export function bootstrapUrl(baseUrl: string, platform: string): string {
  const url = new URL('/api/app/bootstrap', baseUrl);
  url.searchParams.set('version', EDITOR_VERSION);
  url.searchParams.set('platform', platform);
  return url.toString();
}

/** Starts polling; each good answer goes to `onAnswer`. Returns the stop function. */
export function pollAnnouncements(deps: PollDeps, onAnswer: (answer: Bootstrap) => void): () => void {
  if (deps.baseUrl === '') return () => undefined;
  let last = -Infinity;
  const fetchOnce = async () => {
    last = deps.now();
    try {
      const response = await deps.fetch(bootstrapUrl(deps.baseUrl, deps.platform), { headers: { Accept: 'application/json' } });
      if (!response.ok) return;
      const answer = readBootstrap(await response.json());
      if (answer) onAnswer(answer);
    } catch {
      // An unreachable service shows nothing; the schedule tries again.
    }
  };
  const onFocus = () => {
    if (deps.now() - last >= FOCUS_AFTER_MS) void fetchOnce();
  };
  const first = setTimeout(fetchOnce, FIRST_MS);
  const every = setInterval(fetchOnce, EVERY_MS);
  deps.target.addEventListener('focus', onFocus);
  return () => {
    clearTimeout(first);
    clearInterval(every);
    deps.target.removeEventListener('focus', onFocus);
  };
}
