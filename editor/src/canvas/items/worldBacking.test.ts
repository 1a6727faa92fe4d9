import { describe, expect, it } from 'vitest';
import type { Item } from '../../document/types';
import { backingExtent } from './worldBacking';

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
});
