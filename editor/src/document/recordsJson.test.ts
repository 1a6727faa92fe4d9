import { describe, expect, it } from 'vitest';
import { boardsJson, recordsJson } from './recordsJson';
import type { BoardRecord, Item } from './types';

const note = (id: string, text: string): Item => ({ id, kind: 'sticky', x: 0, y: 0, w: 200, h: 200, text, bg: '#fef08a' });

describe('mirror JSON of record lists', () => {
  it('writes what JSON.stringify writes, quotes, line breaks and other scripts included', () => {
    const items = [note('a', 'say "hi"\n\tthere'), note('b', 'ünïcödé ✓ 𝄞'), { ...note('c', ''), extra: undefined }];
    expect(recordsJson(items)).toBe(JSON.stringify(items));
    expect(recordsJson([])).toBe('[]');
  });

  it('writes a replaced record afresh and keeps the text of the records left as they were', () => {
    const first = note('a', 'before');
    const kept = note('b', 'kept');
    recordsJson([first, kept]);
    const replaced = { ...first, text: 'after' };
    expect(JSON.parse(recordsJson([replaced, kept]))).toEqual([replaced, kept]);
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
    expect(JSON.parse(boardsJson(boards))).toEqual(JSON.parse(JSON.stringify(boards)));
  });
});
