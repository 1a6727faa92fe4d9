import { describe, expect, it } from 'vitest';
import type { Item } from '../../document/types';
import { MAX_SIDE, overviewPlan } from './overviewRaster';

const node = (id: string, x: number, y: number, extra: Partial<Item> = {}): Item => ({ id, kind: 'node', x, y, w: 200, h: 100, ...extra });

describe('overview plan', () => {
  it('covers the items extent at the far-out resolution, one mark per shown item in item order', () => {
    const plan = overviewPlan([node('a', 0, 0, { color: '#ef4444' }), node('b', 300, 50), node('c', 600, 0, { hidden: true })], 'dark', 1)!;
    expect(plan.extent).toEqual({ left: -2048, top: -2048, width: 6144, height: 6144 });
    expect(plan.scale).toBeCloseTo(0.12, 10);
    expect([plan.width, plan.height]).toEqual([738, 738]);
    expect(plan.marks).toEqual([
      { id: 'a', shape: 'box', x: 0, y: 0, w: 200, h: 100, rotation: 0, radius: 20, fill: '#ef4444', outline: null },
      { id: 'b', shape: 'box', x: 300, y: 50, w: 200, h: 100, rotation: 0, radius: 20, fill: '#b289ef', outline: null },
    ]);
  });

  it('doubles the resolution on a doubled pixel ratio and caps each side on wide boards', () => {
    expect(overviewPlan([node('a', 0, 0)], 'dark', 2)!.scale).toBeCloseTo(0.24, 10);
    const wide = overviewPlan([node('a', 0, 0), node('b', 200_000, 0)], 'dark', 1)!;
    expect(wide.width).toBeLessThanOrEqual(MAX_SIDE);
    expect(wide.scale).toBeCloseTo(MAX_SIDE / wide.extent.width, 10);
  });

  it('draws each kind in its own colour: frames outlined, shapes and strokes along their path', () => {
    const items: Item[] = [
      { id: 'f', kind: 'board', x: 0, y: 0, w: 500, h: 300 },
      { id: 's', kind: 'sticky', x: 10, y: 10, bg: '#fef08a' },
      { id: 't', kind: 'text', x: 20, y: 20, w: 240, h: 60, highlight: '#fde68a' },
      { id: 'i', kind: 'image', x: 30, y: 30, w: 200, h: 125 },
      { id: 'o', kind: 'shape', shape: 'oval', x: 40, y: 40, w: 400, h: 140, svgW: 200, svgH: 140, d: 'M0 0H200', stroke: '#22c55e', strokeWidth: 2.5, fill: 'none' },
      { id: 'p', kind: 'stroke', x: 50, y: 50, w: 100, h: 100, d: 'M0 0L10 10', stroke: 'none', fill: 'none' },
    ];
    const marks = overviewPlan(items, 'light', 1)!.marks;
    expect(marks.map((mark) => mark.id)).toEqual(['f', 's', 't', 'i', 'o']);
    expect(marks[0]).toMatchObject({ shape: 'box', fill: null, outline: 'rgba(0, 0, 0, 0.2)' });
    expect(marks[1]).toMatchObject({ shape: 'box', w: 220, h: 220, fill: '#fef08a' });
    expect(marks[2]).toMatchObject({ shape: 'box', fill: '#fde68a' });
    expect(marks[4]).toMatchObject({ shape: 'path', d: 'M0 0H200', scaleX: 2, scaleY: 1, fill: null, stroke: '#22c55e', strokeWidth: 2.5, strokeOpacity: 1 });
  });

  it('is absent when no item is shown', () => {
    expect(overviewPlan([], 'dark', 1)).toBeNull();
    expect(overviewPlan([node('a', 0, 0, { hidden: true })], 'dark', 1)).toBeNull();
  });
});
