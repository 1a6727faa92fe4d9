import { describe, expect, it } from 'vitest';
import type { Item } from '../../document/types';
import { SpatialIndex } from './spatialIndex';

const box = (id: string, x: number, y: number, extra: Partial<Item> = {}): Item => ({ id, kind: 'sticky', x, y, w: 200, h: 200, ...extra });
const ids = (index: SpatialIndex, items: Item[], left: number, top: number, right: number, bottom: number) =>
  index.query({ left, top, right, bottom }).map((i) => items[i].id);

const BOARD: Item[] = [
  box('frame', -50_000, -50_000, { kind: 'board', w: 100_000, h: 100_000 }),
  box('near', 100, 100),
  // Lying flat it stays above the area; turned upright it reaches down into it.
  box('turned', 100, -820, { w: 700, h: 40, rotation: 90 }),
  box('flat', 100, -900, { w: 700, h: 40 }),
  box('unsized', 90_000, 90_000, { kind: 'image', w: undefined, h: undefined }),
  box('hidden', 150, 150, { hidden: true }),
  box('far', 5000, 5000),
  box('nowhere', Number.NaN, 0),
  // Its stored height is only a minimum: 400 characters at 24 px wrap far below it.
  box('long text', 0, 2000, { kind: 'text', w: 240, h: 60, text: 'word '.repeat(80) }),
];

describe('spatial index', () => {
  it('finds the items whose reach meets an area, in drawing order', () => {
    const index = new SpatialIndex();
    index.update(BOARD);
    // The frame spans the board, a sizeless item may be anywhere; hidden and unplaced items never show.
    expect(ids(index, BOARD, 0, -400, 1000, 700)).toEqual(['frame', 'near', 'turned', 'unsized']);
    // The 80-unit bleed of shadows counts: 'far' starts 5000, so 4930 is within reach.
    expect(ids(index, BOARD, 4900, 4900, 4930, 4930)).toEqual(['frame', 'unsized', 'far']);
    expect(ids(index, BOARD, 4900, 4900, 4910, 4910)).toEqual(['frame', 'unsized']);
    expect(ids(index, BOARD, 0, 3000, 100, 3100)).toEqual(['frame', 'unsized', 'long text']);
  });

  it('re-files only what an in-place edit changed and reports the areas to redraw', () => {
    const index = new SpatialIndex();
    expect(index.update(BOARD)).toBeNull();
    const moved = BOARD.map((item) => (item.id === 'near' ? { ...item, x: 5000, y: 100 } : item));
    const areas = index.update(moved)!;
    expect(areas).toEqual([
      { left: 20, top: 20, right: 380, bottom: 380 },
      { left: 4920, top: 20, right: 5280, bottom: 380 },
    ]);
    expect(ids(index, moved, 0, 0, 1000, 700)).not.toContain('near');
    expect(ids(index, moved, 5000, 100, 5100, 200)).toContain('near');
    // Showing a hidden item redraws its area.
    const shown = moved.map((item) => (item.id === 'hidden' ? { ...item, hidden: false } : item));
    expect(index.update(shown)).toEqual([
      { left: 70, top: 70, right: 430, bottom: 430 },
      { left: 70, top: 70, right: 430, bottom: 430 },
    ]);
    expect(ids(index, shown, 0, 0, 1000, 700)).toContain('hidden');
    // Added, removed or reordered items: everything is re-filed and everything redrawn.
    expect(index.update([BOARD[1], BOARD[0]])).toBeNull();
    expect(ids(index, [BOARD[1], BOARD[0]], 0, 0, 1000, 700)).toEqual(['near', 'frame']);
  });

  it('names the topmost item under a point that the hit test accepts', () => {
    const index = new SpatialIndex();
    index.update(BOARD);
    expect(index.topmostAt(150, 150, () => true)?.id).toBe('unsized');
    expect(index.topmostAt(150, 150, (item) => item.id !== 'unsized')?.id).toBe('near');
    expect(index.topmostAt(150, 150, () => false)).toBeNull();
  });
});
