import { describe, expect, it } from 'vitest';
import { anchorPoint, connectionCurve, handleLength, type Anchor } from './connectionGeometry';
import type { AnchorSide, Item } from './types';

const node = (x: number, y: number, extra: Partial<Item> = {}): Item => ({ id: 'n', kind: 'node', x, y, w: 200, h: 200, ...extra });
const sticky = (x: number, y: number, extra: Partial<Item> = {}): Item => ({ id: 's', kind: 'sticky', x, y, w: 220, h: 220, ...extra });

describe('anchor point', () => {
  it.each<[string, Item, AnchorSide, { x: number; y: number; side: string }]>([
    ['node, top: 12 above the edge', node(0, 0), 'top', { x: 100, y: -12, side: 'top' }],
    ['node, right: 12 right of the edge', node(0, 0), 'right', { x: 212, y: 100, side: 'right' }],
    ['node, bottom', node(0, 0), 'bottom', { x: 100, y: 212, side: 'bottom' }],
    ['node, left', node(0, 0), 'left', { x: -12, y: 100, side: 'left' }],
    ['sticky, top: on the edge', sticky(10, 20), 'top', { x: 120, y: 20, side: 'top' }],
    ['sticky, left: on the edge', sticky(10, 20), 'left', { x: 10, y: 130, side: 'left' }],
    ['sizeless node: 200 × 200', { id: 'n', kind: 'node', x: 0, y: 0 }, 'bottom', { x: 100, y: 212, side: 'bottom' }],
    ['sizeless sticky: 220 × 220', { id: 's', kind: 'sticky', x: 0, y: 0 }, 'right', { x: 220, y: 110, side: 'right' }],
    ['sizeless image: 150 × 100', { id: 'i', kind: 'image', x: 0, y: 0 }, 'bottom', { x: 75, y: 100, side: 'bottom' }],
    ['"auto" without an opposite item faces right', sticky(0, 0), 'auto', { x: 220, y: 110, side: 'right' }],
    ['an unknown side text counts as right', sticky(0, 0), 'middle' as AnchorSide, { x: 220, y: 110, side: 'right' }],
  ])('%s', (_case, item, side, expected) => {
    expect(anchorPoint(item, side)).toEqual(expected);
  });

  it.each<[string, Item, [number, number], AnchorSide, AnchorSide]>([
    // The target's centre 300 right and 50 below, then 50 right and 300 below the source's centre.
    ['beside: the curve meets right-to-left', node(300, 50), [212, 100], 'right', 'left'],
    ['below: the sides turn to bottom and top', node(50, 300), [100, 212], 'bottom', 'top'],
    ['above and left', node(-20, -400), [100, -12], 'top', 'bottom'],
    ['a tie between across and down goes across', node(-300, 300), [-12, 100], 'left', 'right'],
  ])('automatic sides, target %s', (_case, target, [x, y], fromSide, toSide) => {
    const source = node(0, 0);
    expect(anchorPoint(source, 'auto', target)).toEqual({ x, y, side: fromSide });
    expect(anchorPoint(target, 'auto', source).side).toBe(toSide);
  });

  it('aims "auto" at a sizeless opposite item taken as 240 × 140, not its own 220 × 220', () => {
    // Centre (270, 245) from (100, 100): farther across than down. As 220 × 220 it would be down.
    const sizeless: Item = { id: 's', kind: 'sticky', x: 150, y: 175 };
    expect(anchorPoint(node(0, 0), 'auto', sizeless).side).toBe('right');
  });
});

describe('connection curve', () => {
  it.each([
    [100, 45],
    [10, 30],
    [1000, 180],
    [0, 30],
  ])('anchors %d apart give handles of %d', (distance, expected) => {
    expect(handleLength({ x: 0, y: 0 }, { x: distance * 0.6, y: distance * 0.8 })).toBeCloseTo(expected, 9);
  });

  it("leaves and enters along the anchors' sides and finds the middle at t = 0.5", () => {
    const from: Anchor = { x: 0, y: 0, side: 'right' };
    const to: Anchor = { x: 100, y: 0, side: 'bottom' };
    const curve = connectionCurve(from, to);
    expect(curve.d).toBe('M 0 0 C 45 0 100 45 100 0');
    expect(curve.mid).toEqual({ x: 66.875, y: 16.875 });
    expect(connectionCurve({ x: 0, y: 0, side: 'top' }, { x: 0, y: 1000, side: 'left' }).d).toBe('M 0 0 C 0 -180 -180 1000 0 1000');
  });
});
