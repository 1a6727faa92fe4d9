import { describe, expect, it } from 'vitest';
import type { Item } from '../../document/types';
import { commonRotation, frameContents, frameRadius, marqueeSelection, movingSet, selectionLabel } from './selectionGeometry';

const item = (id: string, kind: Item['kind'], x: number, y: number, w?: number, h?: number, extra: Partial<Item> = {}): Item => ({
  id,
  kind,
  x,
  y,
  w,
  h,
  ...extra,
});

describe('selection frame', () => {
  it.each([
    [[item('a', 'stroke', 0, 0, 10, 10)], 'Drawing', 12],
    [[item('a', 'sticky', 0, 0, 10, 10)], 'Sticky', 16],
    [[item('a', 'board', 0, 0, 10, 10)], 'Board', 24],
    [[item('a', 'shape', 0, 0, 100, 50, { shape: 'rect' })], 'Shape', 9],
    [[item('a', 'shape', 0, 0, 100, 50, { shape: 'oval' })], 'Shape', '50%'],
    [[item('a', 'node', 0, 0), item('b', 'text', 0, 0), item('c', 'image', 0, 0)], '3 selected', 12],
  ])('%#: labels %j and rounds its corners by %s', (items, label, radius) => {
    expect(selectionLabel(items)).toBe(label);
    expect(frameRadius(items, { x: 0, y: 0, w: 100, h: 50 })).toBe(radius);
  });

  it('shares a rotation only when all agree and no node card is in it', () => {
    const turned = (id: string, rotation: number, kind: Item['kind'] = 'sticky') => item(id, kind, 0, 0, 10, 10, { rotation });
    expect(commonRotation([turned('a', 30), turned('b', 30.005)])).toBe(30);
    expect(commonRotation([turned('a', 30), turned('b', 31)])).toBe(0);
    expect(commonRotation([turned('a', 30), turned('n', 30, 'node')])).toBe(0);
  });
});

describe('board frame contents and the moving set', () => {
  const frame = item('f', 'board', 0, 0, 400, 300);
  const items = [
    frame,
    item('in', 'sticky', 300, 200, 200, 200), // centre (400, 300): on the corner, edges count
    item('out', 'sticky', 301, 200, 200, 200),
    item('unsized', 'node', 250, 200), // centre by the 200 × 150 stand-in: (350, 275)
    item('locked', 'sticky', 10, 10, 20, 20, { locked: true }),
    item('hidden', 'sticky', 10, 10, 20, 20, { hidden: true }),
    item('inner', 'board', 10, 10, 20, 20),
  ];

  it('carries unlocked, shown, non-frame items whose centre is inside, edges included', () => {
    expect(frameContents(frame, items).map((i) => i.id)).toEqual(['in', 'unsized']);
  });

  it('moves the selected unlocked items plus the contents of selected frames, once each', () => {
    const selection = [items[1], frame, items[4]];
    expect(movingSet(items, selection).map((i) => i.id)).toEqual(['in', 'f', 'unsized']);
  });
});

describe('marquee', () => {
  const items = [
    item('touching', 'sticky', 100, 0, 50, 50),
    item('overlapping', 'sticky', 99, 60, 50, 50),
    item('unsized', 'sticky', 50, 50),
    item('hidden', 'sticky', 0, 0, 50, 50, { hidden: true }),
    item('locked', 'sticky', 0, 0, 50, 50, { locked: true }),
  ];

  it('takes strictly overlapping shown items after the base, locked ones too, never touching or unsized ones', () => {
    expect(marqueeSelection(items, { x: 0, y: 0, w: 100, h: 100 }, ['base', 'locked'])).toEqual(['base', 'locked', 'overlapping']);
  });
});
