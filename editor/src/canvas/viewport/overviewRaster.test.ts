import { describe, expect, it } from 'vitest';
import type { Item } from '../../document/types';
import { markFor } from './overviewRaster';
import { scaleWhileMoving, tileScale, tilesOver } from './overviewTiles';

describe('overview marks', () => {
  it('draws each kind in its own colour: frames outlined, pictures from their address, shapes and strokes along their path', () => {
    const items: Item[] = [
      { id: 'n', kind: 'node', x: 0, y: 0, w: 200, h: 100, color: '#ef4444' },
      { id: 'f', kind: 'board', x: 0, y: 0, w: 500, h: 300 },
      { id: 's', kind: 'sticky', x: 10, y: 10, bg: '#fef08a' },
      { id: 't', kind: 'text', x: 20, y: 20, w: 240, h: 60, highlight: '#fde68a' },
      { id: 'i', kind: 'image', x: 30, y: 30, w: 200, h: 125, src: 'data:image/png;base64,AAAA' },
      {
        id: 'o',
        kind: 'shape',
        shape: 'oval',
        x: 40,
        y: 40,
        w: 400,
        h: 140,
        svgW: 200,
        svgH: 140,
        d: 'M0 0H200',
        stroke: '#22c55e',
        strokeWidth: 2.5,
        fill: 'none',
      },
      { id: 'p', kind: 'stroke', x: 50, y: 50, w: 100, h: 100, d: 'M0 0L10 10', stroke: 'none', fill: 'none' },
    ];
    const marks = items.map((item) => markFor(item, 'light'));
    expect(marks[0]).toEqual({ id: 'n', shape: 'box', x: 0, y: 0, w: 200, h: 100, rotation: 0, radius: 20, fill: '#ef4444', outline: null });
    expect(marks[1]).toMatchObject({ shape: 'box', fill: null, outline: 'rgba(0, 0, 0, 0.2)' });
    expect(marks[2]).toMatchObject({ shape: 'box', w: 220, h: 220, fill: '#fef08a' });
    expect(marks[3]).toMatchObject({ shape: 'box', fill: '#fde68a' });
    expect(marks[4]).toMatchObject({ shape: 'picture', src: 'data:image/png;base64,AAAA', w: 200, h: 125 });
    expect(marks[5]).toMatchObject({
      shape: 'path',
      d: 'M0 0H200',
      scaleX: 2,
      scaleY: 1,
      fill: null,
      stroke: '#22c55e',
      strokeWidth: 2.5,
      strokeOpacity: 1,
    });
    // Nothing to paint: no mark.
    expect(marks[6]).toBeNull();
  });
});

describe('overview tiles', () => {
  it.each([
    [1, 1, 1],
    [0.6, 1, 1],
    [0.5, 1, 0.5],
    [0.045, 1, 1 / 16],
    [0.045, 2, 1 / 8],
    [5, 2, 1],
    [0.0001, 1, 2 ** -10],
  ])('at zoom %s and pixel ratio %s draws %s bitmap pixels per unit', (zoom, ratio, scale) => {
    expect(tileScale(zoom, ratio)).toBe(scale);
  });

  it('covers an area with the tiles that meet it, the middle one first', () => {
    const spots = tilesOver({ left: -10, top: 0, right: 1500, bottom: 400 }, 1);
    expect(spots.map((spot) => spot.key).sort()).toEqual(['1:-1:0', '1:0:0', '1:1:0', '1:2:0']);
    expect(spots[0].area).toEqual({ left: 512, top: 0, right: 1024, bottom: 512 });
    expect(tilesOver({ left: 0, top: 0, right: 100, bottom: 100 }, 1 / 16)[0].area.right).toBe(8192);
  });

  it.each([
    ['keeps the tiles at hand while zooming in up to twice their scale', 0.25, 0.125, 0.125],
    ['draws finer ones beyond that', 0.5, 0.125, 0.5],
    ['draws coarser ones at once when zooming out, which uncovers new ground', 0.0625, 0.125, 0.0625],
    ['draws at the wanted scale before anything is drawn', 0.25, null, 0.25],
  ])('while the view moves, %s', (_, wanted, current, drawn) => {
    expect(scaleWhileMoving(wanted, current)).toBe(drawn);
  });
});
