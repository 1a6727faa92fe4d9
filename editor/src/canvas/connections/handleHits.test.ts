import { describe, expect, it } from 'vitest';
import type { Item } from '../../document/types';
import { SpatialIndex } from '../items/spatialIndex';
import { handleAt } from './handleHits';

const card = (id: string, x: number, extra: Partial<Item> = {}): Item => ({ id, kind: 'node', x, y: 0, w: 200, h: 200, ...extra });

function hit(items: Item[], x: number, y: number, zoom: number, above = -1) {
  const index = new SpatialIndex();
  index.update(items);
  const found = handleAt(items, index, { x, y }, zoom, above);
  return found && `${found.item.id}:${found.side}`;
}

describe('card handles found from the store', () => {
  // Card a's handles sit 12 units outside the middle of each side: right at (212, 100), top at (100, -12).
  const a = card('a', 0);

  it.each([
    ['on the right handle', 212, 100, 1, 'a:right'],
    ['17 units from it at 100 %', 229, 100, 1, 'a:right'],
    ['18 units from it at 100 %', 230, 100, 1, null],
    ['above the top handle', 100, -29, 1, 'a:top'],
    ['160 units (8 px) from it at zoom 0.05', 372, 100, 0.05, 'a:right'],
    ['161 units from it at zoom 0.05', 373, 100, 0.05, null],
    ['9 px from the left handle at the smallest zoom', -12 - 450, 100, 0.02, null],
    ['8 px from the left handle at the smallest zoom', -12 - 400, 100, 0.02, 'a:left'],
  ])('%s', (_, x, y, zoom, expected) => {
    expect(hit([a], x, y, zoom)).toBe(expected);
  });

  it('takes only shown cards, the nearest handle (the topmost of equals), and none under the item the press lands on', () => {
    expect(hit([card('s', 0, { kind: 'sticky' })], 212, 100, 1)).toBeNull();
    expect(hit([card('h', 0, { hidden: true })], 212, 100, 1)).toBeNull();
    // b's left handle is at (388, 100), 176 units from a's right one: at zoom 0.05 both reach between them.
    const b = card('b', 400);
    expect(hit([a, b], 280, 100, 0.05)).toBe('a:right');
    expect(hit([a, b], 320, 100, 0.05)).toBe('b:left');
    expect(hit([a, b], 300, 100, 0.05)).toBe('b:left');
    expect(hit([b, a], 300, 100, 0.05)).toBe('a:right');
    expect(hit([a, b], 280, 100, 0.05, 1)).toBeNull();
    expect(hit([a, b], 280, 100, 0.05, 0)).toBe('b:left');
  });
});
