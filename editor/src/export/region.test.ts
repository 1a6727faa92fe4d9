import { describe, expect, it } from 'vitest';
import type { Item } from '../document/types';
import { exportFileName } from './fileName';
import { exportRegion, gifScale, pixelSize, stillScale } from './region';

const box = (id: string, x: number, y: number, w?: number, h?: number, extra: Partial<Item> = {}): Item => ({
  id,
  kind: 'sticky',
  x,
  y,
  w,
  h,
  ...extra,
});
const view = { targetPanX: -100, targetPanY: 50, targetZoom: 2 };
const window = { width: 1200, height: 800 };

describe('export region', () => {
  it('grows the visible items’ bounding box by 60 and caps the picture at 1600 pixels', () => {
    const items = [box('a', 0, 0, 1000, 1000), box('b', 3000, 0, 1000, 400), box('hidden', -9000, -9000, 10, 10, { hidden: true })];
    const region = exportRegion(items, view, window, false);
    expect(region).toEqual({ x: -60, y: -60, width: 4120, height: 1120 });
    expect(pixelSize(region, stillScale(region))).toEqual({ width: 1600, height: 435 });
  });

  it('uses 200 for a missing size', () => {
    expect(exportRegion([box('a', 10, 20)], view, window, false)).toEqual({ x: -50, y: -40, width: 320, height: 320 });
  });

  it('takes the window at the target view when matching the view, or when nothing is visible', () => {
    const expected = { x: 50, y: -25, width: 600, height: 400 };
    expect(exportRegion([box('a', 0, 0, 10, 10)], view, window, true)).toEqual(expected);
    expect(exportRegion([box('a', 0, 0, 10, 10, { hidden: true })], view, window, false)).toEqual(expected);
    expect(exportRegion([], view, window, false)).toEqual(expected);
  });

  it.each([
    [
      { x: 0, y: 0, width: 300, height: 200 },
      { width: 600, height: 400 },
      { width: 300, height: 200 },
    ],
    [
      { x: 0, y: 0, width: 3200, height: 100 },
      { width: 1600, height: 50 },
      { width: 1600, height: 50 },
    ],
    [
      { x: 0, y: 0, width: 0.1, height: 0.1 },
      { width: 1, height: 1 },
      { width: 1, height: 1 },
    ],
  ])('%j → still %j, GIF %j', (region, still, gif) => {
    expect(pixelSize(region, stillScale(region))).toEqual(still);
    expect(pixelSize(region, gifScale(region))).toEqual(gif);
  });
});

describe('export file name', () => {
  it.each([
    ['Moodboard – Spring/Summer 2026!', 'png', 'Moodboard  SpringSummer 2026.png'],
    ['  my_board-1  ', 'jpg', 'my_board-1.jpg'],
    ['★☆ ✿ ', 'gif', 'Korvo.gif'],
    ['', 'webm', 'Korvo.webm'],
    ['Ünïcödé', 'svg', 'ncd.svg'],
    ['A'.repeat(100), 'png', `${'A'.repeat(80)}.png`],
  ])('%j as %s → %j', (title, extension, expected) => {
    expect(exportFileName(title, extension)).toBe(expected);
  });
});
