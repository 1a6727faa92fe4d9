import { describe, expect, it } from 'vitest';
import type { Item } from '../../document/types';
import { movedPositions, resizePatches, rotatePatches, rotationAngle, type TransformStart } from './transformMath';

const rect = (id: string, x: number, y: number, w: number, h: number, extra: Partial<Item> = {}): Item => ({
  id,
  kind: 'shape',
  shape: 'rect',
  x,
  y,
  w,
  h,
  ...extra,
});
const start = (items: Item[], box: TransformStart['box'], rotation = 0): TransformStart => ({ items, box, rotation });

describe('moving', () => {
  it.each([
    [20, true, 24],
    [30, true, 48],
    [20, false, 30],
    [30, false, 40],
  ])('an item at (10, 10) moved by %i with snapping %s lands at %i', (by, snap, expected) => {
    expect(movedPositions([{ id: 'a', x: 10, y: 10 }], by, by, snap)).toEqual([{ id: 'a', x: expected, y: expected }]);
  });
});

describe('resizing', () => {
  it('stops a single 100 × 100 rectangle at 24 × 24 with its north-west corner fixed', () => {
    const item = rect('r', 0, 0, 100, 100);
    const [{ patch }] = resizePatches(start([item], { x: 0, y: 0, w: 100, h: 100 }), 'se', -200, -200, false)!;
    expect(patch).toMatchObject({ x: 0, y: 0, w: 24, h: 24 });
  });

  it('does nothing until the drag passes one unit', () => {
    expect(resizePatches(start([rect('r', 0, 0, 100, 100)], { x: 0, y: 0, w: 100, h: 100 }), 'se', 0.5, 0.5, false)).toBeNull();
  });

  it('keeps the opposite corner of a rotated single item where it was', () => {
    const item = rect('r', 0, 0, 100, 50, { rotation: 90 });
    const box = { x: 0, y: 0, w: 100, h: 50 };
    // The south-east corner sits at the lower left on screen after a quarter turn; drag it further left.
    const [{ patch }] = resizePatches(start([item], box, 90), 'se', -50, 0, false)!;
    // North-west corner in the world before: the box centre plus the turned (-50, -25).
    const corner = (p: Partial<Item>) => ({ x: p.x! + p.w! / 2 + p.h! / 2, y: p.y! + p.h! / 2 - p.w! / 2 });
    expect(patch.w).toBeCloseTo(100);
    expect(patch.h).toBeCloseTo(100);
    expect(corner(patch).x).toBeCloseTo(75);
    expect(corner(patch).y).toBeCloseTo(-25);
  });

  it('scales a group about the fixed corner in the rotated frame', () => {
    const a = rect('a', 0, 0, 50, 50, { rotation: 90 });
    const b = rect('b', 50, 50, 50, 50, { rotation: 90 });
    const box = { x: 0, y: 0, w: 100, h: 100 };
    // After a quarter turn the box's own x axis points down the world: dragging down doubles widths only.
    const patches = resizePatches(start([a, b], box, 90), 'se', 0, 100, false)!;
    const byId = Object.fromEntries(patches.map(({ id, patch }) => [id, patch]));
    // The fixed corner is world (100, 0); centres stretch away from it along the world's y axis.
    expect(byId.a).toMatchObject({ w: 100, h: 50 });
    expect([byId.a.x! + 50, byId.a.y! + 25]).toEqual([25, 50]);
    expect([byId.b.x! + 50, byId.b.y! + 25]).toEqual([75, 150]);
  });

  it('scales uniformly with Shift and keeps a single circle round', () => {
    const box = { x: 0, y: 0, w: 100, h: 100 };
    const [shifted] = resizePatches(start([rect('r', 0, 0, 100, 100)], box), 'se', 100, 0, true)!;
    expect(shifted.patch).toMatchObject({ w: 200, h: 200 });
    const [round] = resizePatches(start([rect('c', 0, 0, 100, 100, { shape: 'circle' })], box), 'se', 100, 20, false)!;
    expect(round.patch).toMatchObject({ w: 200, h: 200 });
  });

  it.each([
    [100, 48],
    [-150, 8],
    [2000, 200],
  ])('scales a text font of 24 with the box (drag %i) to %i, within 8 and 200', (by, font) => {
    const text: Item = { id: 't', kind: 'text', x: 0, y: 0, w: 100, h: 100, fontSize: 24 };
    const [{ patch }] = resizePatches(start([text], { x: 0, y: 0, w: 100, h: 100 }), 'se', by, by, false)!;
    expect(patch.fontSize).toBe(font);
  });
});

describe('rotating', () => {
  it.each([
    [-30, false, -30],
    [22, true, 15],
    [23, true, 30],
    [0.005, false, null],
  ])('a pointer turn of %f° (Shift %s) gives %s', (degrees, shift, expected) => {
    const angle = rotationAngle(0, (degrees * Math.PI) / 180, shift);
    if (expected === null) expect(angle).toBeNull();
    else expect(angle).toBeCloseTo(expected);
  });

  it('stores −30° from 0 as 330 and turns each centre about the pivot', () => {
    const item = rect('r', 100, 0, 100, 50);
    const [{ patch }] = rotatePatches(start([item], { x: 0, y: 0, w: 0, h: 0 }), { x: 0, y: 25 }, -30);
    expect(patch.rotation).toBe(330);
    expect(patch.x! + 50).toBeCloseTo(150 * Math.cos(Math.PI / 6));
    expect(patch.y! + 25).toBeCloseTo(25 - 150 * Math.sin(Math.PI / 6));
  });
});
