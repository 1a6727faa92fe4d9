import { describe, expect, it } from 'vitest';
import { anchorPoint } from './connectionGeometry';
import { drawnBox, gestureBox, itemAtPoint, visualBounds } from './itemBounds';
import type { Item, ItemKind } from './types';

const bare = (kind: ItemKind, extra: Partial<Item> = {}): Item => ({ id: kind, kind, x: 0, y: 0, ...extra });

describe('boxes of an item without a stored size', () => {
  it.each([
    // kind, drawn box size (null: grows with content), gesture box size, anchor on the right at (x, y)
    ['node', [200, 200], [200, 150], [212, 100]],
    ['sticky', [220, 220], [200, 150], [220, 110]],
    ['text', null, [200, 150], [150, 50]],
    ['image', null, [200, 150], [150, 50]],
    ['board', null, [200, 150], [150, 50]],
  ] as const)('%s', (kind, drawn, gesture, anchor) => {
    const item = bare(kind);
    const box = drawnBox(item);
    expect(box && [box.w, box.h]).toEqual(drawn);
    expect([gestureBox(item).w, gestureBox(item).h]).toEqual(gesture);
    const point = anchorPoint(item, 'right');
    expect([point.x, point.y]).toEqual(anchor);
    // What the canvas draws is what culling and mounting measure: an unknown extent is never cut off.
    expect(visualBounds(item) === null).toBe(drawn === null);
  });

  it('treats a zero or negative side as missing, one side at a time', () => {
    expect(gestureBox(bare('shape', { w: 0, h: 40 }))).toMatchObject({ w: 200, h: 40 });
    expect(drawnBox(bare('node', { w: -5, h: 80 }))).toMatchObject({ w: 200, h: 80 });
  });

  it('widens the extent by the bleed and by the corners of a rotated box', () => {
    const flat = visualBounds(bare('shape', { w: 100, h: 40 }))!;
    expect(flat).toEqual({ left: -80, top: -80, right: 180, bottom: 120 });
    const turned = visualBounds(bare('shape', { w: 100, h: 40, rotation: 45 }))!;
    const reach = Math.hypot(100, 40) / 2 + 80;
    expect(turned.top).toBeCloseTo(20 - reach, 6);
    expect(turned.right).toBeCloseTo(50 + reach, 6);
  });
});

describe('item under a world point', () => {
  const node = (id: string, x: number, y: number, extra: Partial<Item> = {}): Item => ({ id, kind: 'node', x, y, w: 200, h: 100, ...extra });
  const items = [node('under', 0, 0, { w: 400, h: 400 }), node('over', 100, 100), node('gone', 150, 150, { hidden: true })];

  it('finds the topmost shown item, and nothing on empty space', () => {
    expect(itemAtPoint(items, { x: 160, y: 160 })?.id).toBe('over');
    expect(itemAtPoint(items, { x: 50, y: 350 })?.id).toBe('under');
    expect(itemAtPoint(items, { x: 500, y: 500 })).toBeNull();
  });

  it('follows the item rotation', () => {
    const turned = [node('r', 0, 0, { w: 200, h: 20, rotation: 90 })];
    expect(itemAtPoint(turned, { x: 100, y: 80 })?.id).toBe('r');
    expect(itemAtPoint(turned, { x: 10, y: 10 })).toBeNull();
  });

  it('finds an unsized node by the box it is drawn with', () => {
    expect(itemAtPoint([bare('node')], { x: 100, y: 190 })?.id).toBe('node');
  });
});
