import { describe, expect, it } from 'vitest';
import type { Item } from '../../document/types';
import { meetsWindow } from './deferredMount';

const at = (x: number, y: number, w?: number, h?: number): Item => ({ id: `${x},${y}`, kind: 'sticky', x, y, w, h });
const view = { zoom: 0.5, panX: 100, panY: -50, width: 1000, height: 600 };

describe('items mounted first', () => {
  it.each([
    ['inside the window', at(0, 200, 100, 100), true],
    // Shadows reach 80 units (40 px here) outside the box.
    ['its shadow just within the 400 px margin to the right', at(2680, 200, 100, 100), true],
    ['beyond the right margin', at(2690, 200, 100, 100), false],
    ['beyond the top margin', at(0, -900, 100, 100), false],
    ['reaching into the margin from above by the size it is drawn with', at(0, -1000), true],
    ['far to the left', at(-5000, 0, 200, 200), false],
  ])('%s: %s', (_name, item, expected) => {
    expect(meetsWindow(item, view)).toBe(expected);
  });
});
