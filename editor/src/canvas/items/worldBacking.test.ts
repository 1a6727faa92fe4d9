import { describe, expect, it } from 'vitest';
import type { Item } from '../../document/types';
import { followBackingExtent } from './worldBacking';

const backingExtent = (items: Item[]) => followBackingExtent()(items);

const item = (x: number, y: number, w?: number, h?: number, hidden?: boolean): Item => ({ id: `${x}`, kind: 'node', x, y, w, h, hidden });

describe('world backing extent', () => {
  it('covers every shown item with a margin, in 2048-unit steps', () => {
    expect(backingExtent([item(10, 20, 100, 100), item(5000, -300)])).toEqual({ left: -2048, top: -4096, width: 10240, height: 8192 });
  });

  it('is stable under small moves and ignores hidden items', () => {
    const before = backingExtent([item(0, 0, 200, 200), item(900, 900, 200, 200)]);
    expect(backingExtent([item(30, 12, 200, 200), item(950, 880, 200, 200), item(90000, 0, 1, 1, true)])).toEqual(before);
  });

  it('is absent for a board with nothing shown or unusable coordinates', () => {
    expect(backingExtent([])).toBeNull();
    expect(backingExtent([item(0, 0, 10, 10, true)])).toBeNull();
    expect(backingExtent([item(NaN, 0)])).toBeNull();
  });

  it('follows items replaced in place as a fresh look at the whole board would see them', () => {
    const start = [item(0, 0, 200, 200), item(1000, 1000, 200, 200), item(3000, 500, 200, 200)];
    const moved = (items: Item[], index: number, patch: Partial<Item>) => items.map((it, i) => (i === index ? { ...it, ...patch } : it));
    const steps: [string, (items: Item[]) => Item[]][] = [
      ['an inner item moves inside', (items) => moved(items, 1, { x: 1100 })],
      ['an item moves out past an edge', (items) => moved(items, 1, { x: 9000, y: -5000 })],
      ['the item on the edges moves back in', (items) => moved(items, 1, { x: 1000, y: 1000 })],
      ['the rightmost item moves far left', (items) => moved(items, 2, { x: -7000 })],
      ['the leftmost item is hidden', (items) => moved(items, 2, { hidden: true })],
      ['every item is hidden', (items) => items.map((it) => ({ ...it, hidden: true }))],
      ['one is shown again', (items) => moved(items, 0, { hidden: false, x: 20000 })],
      ['an item is added', (items) => [...items, item(-9000, 0, 10, 10)]],
    ];
    const follow = followBackingExtent();
    let items = start;
    expect(follow(items)).toEqual(backingExtent(items));
    for (const [label, change] of steps) {
      items = change(items);
      expect(follow(items), label).toEqual(backingExtent(items));
    }
  });
});
