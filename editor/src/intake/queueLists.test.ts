import { describe, expect, it } from 'vitest';
import {
  NOTE_LIMIT,
  QUEUE_KEYS,
  QUEUE_LIMIT,
  readQueuedImages,
  readQueuedNotes,
  withQueuedImage,
  withQueuedNote,
  writeQueueList,
  type QueueNote,
} from './queueLists';

const stored = (values: Record<string, string>) => {
  const map = new Map(Object.entries(values));
  return () =>
    ({
      getItem: (key: string) => map.get(key) ?? null,
      setItem: (key: string, value: string) => map.set(key, value),
    }) as unknown as Storage;
};

describe('queued images', () => {
  it('refuses blob addresses and duplicates that differ only in fragment or case', () => {
    const first = withQueuedImage([], 'https://example.com/A.png');
    expect(first.ok).toBe(true);
    const list = first.ok ? first.list : [];
    expect(withQueuedImage(list, 'https://example.com/a.PNG#part')).toEqual({ ok: false, reason: 'duplicate' });
    expect(withQueuedImage(list, 'blob:https://example.com/1234')).toEqual({ ok: false, reason: 'blob' });
    // A different query is a different image.
    expect(withQueuedImage(list, 'https://example.com/A.png?v=2').ok).toBe(true);
  });

  it('puts the newest first and keeps 500', () => {
    const full = Array.from({ length: QUEUE_LIMIT }, (_, i) => `https://example.com/${i}.png`);
    const added = withQueuedImage(full, 'https://example.com/new.png');
    if (!added.ok) throw new Error('refused');
    expect(added.list).toHaveLength(QUEUE_LIMIT);
    expect(added.list[0]).toBe('https://example.com/new.png');
    expect(added.list.at(-1)).toBe(`https://example.com/${QUEUE_LIMIT - 2}.png`);
  });
});

describe('queued notes', () => {
  it('collapses white space, cuts at 2000 characters and refuses empty notes', () => {
    const added = withQueuedNote([], `  a \n\t b ${'x'.repeat(3000)}`, '', 5);
    if (!added.ok) throw new Error('refused');
    expect(added.list[0].text).toHaveLength(NOTE_LIMIT);
    expect(added.list[0].text.startsWith('a b x')).toBe(true);
    expect(added.list[0].ts).toBe(5);
    expect(withQueuedNote([], ' \n ', '', 1)).toEqual({ ok: false, reason: 'empty' });
  });

  it('refuses the same text from the same page, whatever its case and spacing', () => {
    const list: QueueNote[] = [{ text: 'Warm  Colours', url: 'https://a.example/', ts: 1 }];
    expect(withQueuedNote(list, 'warm colours', 'https://a.example/', 2)).toEqual({ ok: false, reason: 'duplicate' });
    expect(withQueuedNote(list, 'warm colours', 'https://b.example/', 2).ok).toBe(true);
  });
});

describe('queue storage', () => {
  it('reads unreadable or malformed lists as empty and keeps only well-formed entries', () => {
    const access = stored({ [QUEUE_KEYS.images]: '["a", 3, "", "b"]', [QUEUE_KEYS.texts]: '{not json' });
    expect(readQueuedImages(access)).toEqual(['a', 'b']);
    expect(readQueuedNotes(access)).toEqual([]);
    const broken = () => {
      throw new Error('storage disabled');
    };
    expect(readQueuedImages(broken)).toEqual([]);
    expect(() => writeQueueList(broken, QUEUE_KEYS.images, ['a'])).not.toThrow();
  });

  it('round-trips notes with missing fields filled in', () => {
    const access = stored({});
    writeQueueList(access, QUEUE_KEYS.texts, [{ text: 'hi' }]);
    expect(readQueuedNotes(access)).toEqual([{ text: 'hi', url: '', ts: 0 }]);
  });
});
