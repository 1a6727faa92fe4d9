import { describe, expect, it } from 'vitest';
import { boardsJson, COMPACT_WITHOUT_PICTURE_DATA, finish, indentedJson, recordsJson } from './recordsJson';
import type { BoardRecord, Item } from './types';

const note = (id: string, text: string): Item => ({ id, kind: 'sticky', x: 0, y: 0, w: 200, h: 200, text, bg: '#fef08a' });
const picture = (id: string, src: string): Item => ({ id, kind: 'image', x: 0, y: 0, w: 40, h: 40, src });

describe('record lists as JSON', () => {
  it('writes what JSON.stringify writes, quotes, line breaks and other scripts included', () => {
    const items = [note('a', 'say "hi"\n\tthere'), note('b', 'ünïcödé ✓ 𝄞'), { ...note('c', ''), extra: undefined }];
    expect(finish(recordsJson(items))).toBe(JSON.stringify(items));
    expect(finish(recordsJson([]))).toBe('[]');
  });

  it('writes a replaced record afresh and keeps the text of the records left as they were', () => {
    const first = note('a', 'before');
    const kept = note('b', 'kept');
    finish(recordsJson([first, kept]));
    const replaced = { ...first, text: 'after' };
    expect(JSON.parse(finish(recordsJson([replaced, kept])))).toEqual([replaced, kept]);
  });

  it('pauses only after records written afresh', () => {
    const kept = note('a', 'kept');
    finish(recordsJson([kept]));
    const steps = (items: Item[]) => [...recordsJson(items)].length;
    expect(steps([kept, note('b', 'new'), note('c', 'new')])).toBe(2);
  });

  it.each<[string, BoardRecord[]]>([
    [
      'records with items and connections',
      [{ id: 'b1', name: 'One', items: [note('a', 'x')], connections: [], panX: 1, panY: 2, zoom: 1, updatedAt: 5 }],
    ],
    ['a record holding only items', [{ id: 'b1', items: [note('a', 'x')] }]],
    [
      'records without items',
      [
        { id: 'b1', name: 'Two' },
        { id: 'b2', items: [] },
      ],
    ],
    ['no records', []],
  ])('writes the board list as valid JSON of the same content: %s', (_what, boards) => {
    expect(JSON.parse(finish(boardsJson(boards)))).toEqual(JSON.parse(JSON.stringify(boards)));
  });

  it('leaves inline pictures out of the form without picture data, and keeps picture addresses', () => {
    const inline = picture('a', 'data:image/webp;base64,AAAA');
    const remote = picture('b', 'https://example.com/cat.png');
    const text = finish(boardsJson([{ id: 'b1', items: [inline, remote, note('c', 'data:not a picture')] }], COMPACT_WITHOUT_PICTURE_DATA));
    const [written] = JSON.parse(text) as BoardRecord[];
    expect(written.items).toEqual(
      [{ ...inline, src: undefined }, remote, note('c', 'data:not a picture')].map((item) => JSON.parse(JSON.stringify(item))),
    );
    // The full form of the same record is unaffected by the other form's kept text.
    expect(JSON.parse(finish(recordsJson([inline])))[0].src).toBe(inline.src);
  });
});

describe('indented documents', () => {
  const items = [note('a', 'line\nbreak'), { ...note('b', ''), items: [{ nested: [1, { deep: true }] }], gone: undefined }];
  it.each<[string, unknown]>([
    [
      'a project document',
      { title: 'T', boards: [{ id: 'b1', items, connections: [], panX: 0 }], items, connections: [{ id: 'c' }], viewport: { zoom: 1 }, queue: [] },
    ],
    [
      'lists holding values other than records',
      { items: [null, 3, 'x', [1, 2], undefined, { a: [] }], connections: [{}], other: [undefined, () => 1] },
    ],
    ['empty and undefined values', { items: [], connections: {}, empty: {}, none: undefined, nan: Number.NaN }],
  ])('writes what JSON.stringify(value, null, 2) writes: %s', (_what, value) => {
    const first = finish(indentedJson(value));
    expect(first).toBe(JSON.stringify(value, null, 2));
    // Kept texts are placed at their own depth when the same records are written again.
    expect(finish(indentedJson(value))).toBe(first);
  });
});
