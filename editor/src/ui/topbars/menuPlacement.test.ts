import { describe, expect, it } from 'vitest';
import { boardMenuPlacement, type Box } from './menuPlacement';

// The minimum window's top bars: the left bar with a short title, the side panel under it, and the
// mascot centred in a 900 px wide window.
const bar: Box = { left: 16, top: 16, width: 207, height: 44 };
const panel: Box = { left: 16, top: 68, width: 256, height: 440 };
const mascotAt = (windowWidth: number): Box => ({ left: windowWidth / 2 - 44, top: 16, width: 88, height: 70 });
const menu = { width: 256, height: 287 };

describe('boardMenuPlacement', () => {
  it.each([
    ['nothing in the way', bar, [mascotAt(1280)], { left: 231, top: 16 }],
    ['an open panel under a short bar', bar, [panel, mascotAt(1280)], { left: 280, top: 16 }],
    ['a bar wider than the panel', { ...bar, width: 300 }, [panel, mascotAt(1600)], { left: 324, top: 16 }],
    ['the mascot of a narrow window', bar, [mascotAt(900)], { left: 231, top: 94 }],
    ['both at the minimum window', bar, [mascotAt(900), panel], { left: 280, top: 94 }],
  ])('opens beside the bar, clear of %s', (_, from, avoid, expected) => {
    const placed = boardMenuPlacement(from, menu, avoid);
    expect(placed).toEqual(expected);
    const box = { ...placed, ...menu };
    for (const piece of avoid) {
      const apart =
        box.left >= piece.left + piece.width ||
        piece.left >= box.left + box.width ||
        box.top >= piece.top + piece.height ||
        piece.top >= box.top + box.height;
      expect(apart).toBe(true);
    }
  });
});
