import { describe, expect, it } from 'vitest';
import type { Connection, Item } from '../../document/types';
import { edgeBand, eraserTarget } from './eraserHits';
import { rectRadius, shapeItem, squared, strokeItem } from './finishedItems';
import { centreLinePath, fountainOutline, fountainWidth } from './pens';

const view = (zoom: number) => ({ zoom, panX: 0, panY: 0 });
const brush = (penType: string, brushSize = 4) => ({ penType, brushSize, brushColor: '#b289ef' });
const line = [
  { x: 0, y: 0 },
  { x: 20, y: 0 },
  { x: 40, y: 10 },
];

describe('freehand strokes', () => {
  it.each([
    ['highlighter', 1, 18, 0.35],
    ['highlighter', 2, 9, 0.35],
    ['marker', 1, 8.4, 0.9],
    ['unknown', 1, 4, 1],
  ])('%s at zoom %f stores width %f and opacity %f', (pen, zoom, width, opacity) => {
    expect(strokeItem(line, brush(pen), view(zoom))).toMatchObject({ strokeWidth: width, strokeOpacity: opacity, fill: 'none' });
  });

  it('boxes the world points grown by half the width and 4 px, rounded outwards, with the path inside it', () => {
    const item = strokeItem(line, brush('pen'), view(1));
    // Grown by 2 + 4 on every side.
    expect(item).toMatchObject({ x: -6, y: -6, w: 52, h: 22, svgW: 52, svgH: 22 });
    expect(item.d).toBe('M 6 6 Q 26 6 36 11 L 46 16');
  });

  it('fills a fountain ribbon with the ink and stores no width', () => {
    const item = strokeItem(
      line.map((p) => ({ ...p, w: 4 })),
      brush('fountain'),
      view(1),
    );
    expect(item).toMatchObject({ fill: '#b289ef', strokeOpacity: 1 });
    expect(item.strokeWidth).toBeUndefined();
    expect(item.d).toMatch(/ Z$/);
  });

  it.each([
    [4, 2],
    [1, 1.5],
  ])('a click with brush size %i at zoom 1 makes a dot of radius %f', (size, r) => {
    expect(strokeItem([{ x: 100, y: 100 }], brush('pen', size), view(1))).toMatchObject({
      x: 100 - r,
      y: 100 - r,
      w: 2 * r,
      h: 2 * r,
      strokeWidth: 1,
      fill: '#b289ef',
    });
  });

  it.each([
    ['a slow stroke swells towards 1.8 lw', 0, 10, 14],
    ['a fast stroke thins towards 0.3 lw', 40, 10, 6.5],
    ['the target never goes under 0.22 lw', 40, 0, 1.5],
  ])('%s', (_, distance, previous, expected) => {
    expect(fountainWidth(previous, distance, 10)).toBeCloseTo(expected);
  });

  it('writes centre lines with two decimals and a lone point as a tiny segment', () => {
    expect(centreLinePath([{ x: 1.234, y: 5.678 }])).toBe('M 1.23 5.68 L 1.24 5.69');
    expect(fountainOutline([{ x: 10, y: 10, w: 6 }])).toMatch(/^M 7 10 A 3 3 /);
  });
});

describe('shapes', () => {
  const choice = { shape: 'rect' as const, filled: true, color: '#22c55e' };

  it.each([
    [5, null],
    [7, 'shape'],
  ])('a %i px drag adds %s', (length, kind) => {
    expect(shapeItem(choice, { x: 0, y: 0 }, { x: length, y: 0 }, false, view(1))?.kind ?? null).toBe(kind);
  });

  it('squares a Shift rectangle from (0, 0) to (100, 40) into 100 × 100, boxed with 8 around it', () => {
    expect(squared({ x: 0, y: 0 }, { x: 100, y: 40 })).toEqual({ x: 100, y: 100 });
    expect(squared({ x: 0, y: 0 }, { x: -100, y: 40 })).toEqual({ x: -100, y: 100 });
    expect(shapeItem(choice, { x: 0, y: 0 }, { x: 100, y: 40 }, true, view(1))).toMatchObject({
      x: -8,
      y: -8,
      w: 116,
      h: 116,
      fill: '#22c55e',
      strokeWidth: 2.5,
    });
  });

  it.each([
    [100, 50, 9],
    [200, 200, 20],
    [100, 10, 2],
  ])('a %i × %i rectangle has corner radius %i', (w, h, r) => {
    expect(rectRadius(w, h)).toBe(r);
  });

  it('gives a line its ends and an arrow its middle bend, never a fill, at the drawing zoom', () => {
    const arrow = shapeItem({ ...choice, shape: 'arrow' }, { x: 0, y: 0 }, { x: 200, y: 0 }, false, view(2))!;
    expect(arrow).toMatchObject({
      x: -24,
      y: -24,
      w: 148,
      h: 48,
      fill: 'none',
      strokeWidth: 1.25,
      controlPoints: [{ x: 50, y: 0 }],
      arrowCurveStyle: 'rounded',
    });
    const drawn = shapeItem({ ...choice, shape: 'line' }, { x: 0, y: 0 }, { x: 100, y: 50 }, false, view(1))!;
    expect(drawn).toMatchObject({ x: -8, y: -8, w: 116, h: 66, d: 'M 8 8 L 108 58', startPt: { x: 0, y: 0 }, endPt: { x: 100, y: 50 } });
  });
});

describe('eraser', () => {
  const big: Item = { id: 'big', kind: 'shape', shape: 'rect', x: 0, y: 0, w: 300, h: 300 };
  const hit = (items: Item[], x: number, y: number, zoom = 1, connections: Connection[] = []) => eraserTarget(items, connections, { x, y }, zoom);

  it.each([
    [1, 28],
    [0.1, 140],
  ])('measures the edge band at zoom %f as %i units', (zoom, band) => {
    expect(edgeBand(zoom)).toBe(band);
  });

  it('leaves a large shape whose middle is touched and takes it by its border; a sticky goes anywhere', () => {
    expect(hit([big], 150, 150)).toBeNull();
    expect(hit([big], 20, 150)).toEqual({ item: big });
    expect(hit([big], 100, 150, 0.1)).toEqual({ item: big });
    const note: Item = { ...big, id: 'note', kind: 'sticky' };
    expect(hit([note], 150, 150)).toEqual({ item: note });
  });

  it('follows rotation, widens strokes and passes over locked items to the one below', () => {
    const bar: Item = { id: 'bar', kind: 'sticky', x: 0, y: 0, w: 200, h: 20, rotation: 90 };
    expect(hit([bar], 100, 80)).toEqual({ item: bar });
    expect(hit([bar], 10, 10)).toBeNull();
    const stroke: Item = { id: 's', kind: 'stroke', x: 0, y: 0, w: 10, h: 10 };
    expect(hit([stroke], 21, 5)).toEqual({ item: stroke });
    const locked: Item = { ...big, id: 'lock', kind: 'sticky', locked: true };
    const under: Item = { ...big, id: 'under', kind: 'sticky' };
    expect(hit([under, locked], 150, 150)).toEqual({ item: under });
    expect(hit([locked], 150, 150)).toBeNull();
  });

  it('takes a connection near its midpoint or anchors, and nothing for an unusable point', () => {
    const a: Item = { id: 'a', kind: 'sticky', x: 0, y: 0, w: 100, h: 100 };
    const b: Item = { id: 'b', kind: 'sticky', x: 400, y: 0, w: 100, h: 100 };
    const c: Connection = { id: 'c', fromId: 'a', toId: 'b', fromSide: 'right', toSide: 'left', color: '#b289ef' };
    expect(hit([a, b], 250, 70, 1, [c])).toEqual({ connection: c });
    expect(hit([a, b], 250, 80, 1, [c])).toBeNull();
    expect(hit([a, b], NaN, 50, 1, [c])).toBeNull();
  });
});
