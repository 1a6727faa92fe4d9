import { describe, expect, it } from 'vitest';
import { agentEnv } from './agentTestSupport';
import { placeClip } from './clipMasonry';
import { createClipHandler } from './clips';
import { createDuplicateGuard } from './duplicateGuard';

const centre = { x: 1000, y: 500 };

describe('clip masonry', () => {
  it('fills three columns in turn and puts the fourth clip under the first', () => {
    let block = null;
    const placed = [];
    for (const height of [200, 110, 300, 150]) {
      const next = placeClip(block, centre, height, 1000);
      block = next.block;
      placed.push(next);
    }
    const anchor = { x: 1000 - 508, y: 500 - 160 };
    expect(placed.map((p) => p.position)).toEqual([
      { x: anchor.x, y: anchor.y },
      { x: anchor.x + 348, y: anchor.y },
      { x: anchor.x + 696, y: anchor.y },
      { x: anchor.x, y: anchor.y + 200 + 28 },
    ]);
    expect(placed.map((p) => [p.row, p.column])).toEqual([
      [1, 1],
      [1, 2],
      [1, 3],
      [2, 1],
    ]);
  });

  it.each([
    ['301 s after the last clip', centre, 301_000],
    ['after the view moved more than 1100 units away', { x: centre.x + 1200, y: centre.y }, 1000],
  ])('starts a new block around the view centre %s', (_, later, delay) => {
    const first = placeClip(null, centre, 200, 0);
    const next = placeClip(first.block, later, 200, delay);
    expect(next.position).toEqual({ x: Math.round(later.x - 508), y: Math.round(later.y - 160) });
    expect([next.row, next.column]).toEqual([1, 1]);
  });

  it('keeps the block while the view stays near and clips keep coming', () => {
    const first = placeClip(null, centre, 200, 0);
    expect(placeClip(first.block, { x: centre.x + 900, y: centre.y + 500 }, 200, 300_000).column).toBe(2);
  });
});

describe('duplicate guard', () => {
  it('drops a repeat within 1200 ms, counting every sighting', () => {
    const guard = createDuplicateGuard();
    expect([0, 1199, 2300, 3600, 3700].map((t) => guard.admit('image-a', t))).toEqual([true, false, false, true, false]);
    expect(guard.admit('image-b', 3700)).toBe(true);
  });
});

describe('clip handling', () => {
  it('places notes and images on the board in masonry with their messages', async () => {
    const t = agentEnv();
    const handle = createClipHandler(t.env);
    const long = 'x'.repeat(100);
    t.sizes.set('https://x.test/measured.png', { w: 640, h: 320 });
    await handle({ type: 'text', text: '  short note  ', target: 'board' });
    t.clock.now += 2000;
    await handle({ type: 'text', text: long });
    t.clock.now += 2000;
    await handle({ type: 'image', src: 'https://x.test/a.png', width: 100, height: 1000 });
    t.clock.now += 2000;
    await handle({ src: 'https://x.test/measured.png' });
    const [short, longNote, tall, measured] = t.store.getState().items;
    expect(short).toMatchObject({ kind: 'sticky', text: 'short note', w: 320, h: 110, fontSize: 18, bg: '#b289ef', color: '#ffffff' });
    expect(longNote).toMatchObject({ kind: 'sticky', h: 140 + 16 * 2, fontSize: 15, y: short.y });
    expect(tall).toMatchObject({ kind: 'image', src: 'https://x.test/a.png', w: 320, h: 420 });
    expect(measured).toMatchObject({ x: short.x, y: short.y + 110 + 28, h: 160 });
    expect(t.messages).toEqual([
      'Note placed at [Row 1, Col 1]',
      'Note placed at [Row 1, Col 2]',
      'Image placed at [Row 1, Col 3]',
      'Image placed at [Row 2, Col 1]',
    ]);
    expect(t.images.fetchRemote).not.toHaveBeenCalled();
  });

  it('sends clips for the queue through the queue store and its rules, saying what became of each', async () => {
    const t = agentEnv();
    // A full stored list: the newest clip goes in front and the oldest entry drops out.
    const stored = Array.from({ length: 500 }, (_, i) => `https://x.test/old-${i}.png`);
    t.storage.setItem('moodboardImages', JSON.stringify(stored));
    const handle = createClipHandler(t.env);
    for (const clip of [
      { type: 'text', text: '  an   idea ', pageUrl: 'https://page.test/', target: 'queue' },
      { type: 'image', src: 'https://x.test/Q.png#first', target: 'queue' },
      { type: 'text', text: 'An idea', pageUrl: 'https://page.test/', target: 'queue' },
      { type: 'text', text: 'An idea', pageUrl: 'https://other.test/', target: 'queue' },
      { type: 'image', src: 'https://x.test/q.png', target: 'queue' },
      { type: 'image', src: 'https://x.test/old-7.png', target: 'queue' },
      { type: 'image', src: 'blob:https://x.test/1', target: 'queue' },
    ]) {
      t.clock.now += 2000;
      await handle(clip);
    }
    expect(t.messages).toEqual([
      'Note added to Inspiration Queue',
      'Image clipped to Inspiration Queue',
      'Note already in Queue',
      'Note added to Inspiration Queue',
      'Image already in Queue',
      'Image already in Queue',
      'Image already in Queue',
    ]);
    // What the queue panel lists, and what local storage keeps.
    const { images, notes } = t.queue.getState();
    expect(images).toHaveLength(200);
    expect(images.slice(0, 2)).toEqual(['https://x.test/Q.png#first', 'https://x.test/old-0.png']);
    const kept = JSON.parse(t.storage.getItem('moodboardImages')!);
    expect([kept.length, kept.at(-1)]).toEqual([500, 'https://x.test/old-498.png']);
    expect(notes.map(({ text, url }) => [text, url])).toEqual([
      ['An idea', 'https://other.test/'],
      ['an idea', 'https://page.test/'],
    ]);
    expect(t.store.getState().items).toEqual([]);
  });

  it('places the same clip delivered twice within a second once, and ignores empty clips', async () => {
    const t = agentEnv();
    const handle = createClipHandler(t.env);
    await handle({ type: 'image', src: 'https://x.test/a.png' });
    t.clock.now += 900;
    await handle({ type: 'image', src: 'https://x.test/a.png' });
    for (const empty of [{ type: 'text', text: '   ' }, { type: 'image' }, 'clip', null]) await handle(empty);
    expect(t.store.getState().items).toHaveLength(1);
    expect(t.messages).toHaveLength(1);
  });
});
