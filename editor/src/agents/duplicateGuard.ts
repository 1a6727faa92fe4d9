// Browser extensions may deliver one clip twice in quick succession (two menus, a retried post):
// a clip with the same key within 1.2 s of the last one is dropped.

const REPEAT_WINDOW_MS = 1200;
const REMEMBERED_KEYS = 60;
const FORGET_AFTER_MS = 10_000;
const KEY_SOURCE_LENGTH = 100;

export interface ClipKeyFields {
  type?: unknown;
  src?: unknown;
  text?: unknown;
}

export function clipKey(clip: ClipKeyFields): string {
  const type = typeof clip.type === 'string' && clip.type !== '' ? clip.type : 'clip';
  const source = typeof clip.src === 'string' && clip.src !== '' ? clip.src : typeof clip.text === 'string' ? clip.text : '';
  return `${type}-${source.slice(0, KEY_SOURCE_LENGTH)}`;
}

export function createDuplicateGuard() {
  const seen = new Map<string, number>();
  return {
    /** True when the key was not seen within the repeat window; every sighting counts. */
    admit(key: string, now: number): boolean {
      const last = seen.get(key);
      seen.set(key, now);
      if (last !== undefined && now - last < REPEAT_WINDOW_MS) return false;
      if (seen.size > REMEMBERED_KEYS) {
        for (const [old, time] of seen) if (now - time > FORGET_AFTER_MS) seen.delete(old);
      }
      return true;
    },
  };
}
