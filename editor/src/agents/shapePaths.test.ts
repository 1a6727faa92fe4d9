import { describe, expect, it } from 'vitest';
import { shapeGeometry } from './shapePaths';

describe('agent shape geometry', () => {
  it.each([
    // Corner radius: 0.18 of the short side, kept within 4..20.
    ['a wide rectangle', 200, 140, 'M 20 0 H 180 A 20 20 0 0 1 200 20'],
    ['a small rectangle', 60, 50, 'M 9 0 H 51 A 9 9 0 0 1 60 9'],
    ['a thin rectangle', 100, 10, 'M 4 0 H 96 A 4 4 0 0 1 100 4'],
  ])('rounds the corners of %s', (_, w, h, start) => {
    const geometry = shapeGeometry('rect', { x: 5, y: 6 }, w, h);
    expect(geometry).toMatchObject({ x: 5, y: 6, w, h, svgW: w, svgH: h });
    expect(geometry.d!.startsWith(start)).toBe(true);
  });

  it('fills the box with an ellipse of two half arcs, and draws a line inset by 8 at half height', () => {
    expect(shapeGeometry('oval', { x: 0, y: 0 }, 300, 100).d).toBe('M 0 50 A 150 50 0 1 0 300 50 A 150 50 0 1 0 0 50 Z');
    expect(shapeGeometry('line', { x: 0, y: 0 }, 200, 140).d).toBe('M 8 70 L 192 70');
  });

  it('draws an arrow across the box through its centre, taking the path box', () => {
    const geometry = shapeGeometry('arrow', { x: 100, y: 50 }, 200, 140);
    expect(geometry).toMatchObject({
      startPt: { x: 100, y: 120 },
      endPt: { x: 300, y: 120 },
      controlPoints: [{ x: 200, y: 120 }],
      arrowCurveStyle: 'rounded',
      // The arrow path keeps a 24-unit margin around its points.
      x: 76,
      y: 96,
      w: 248,
      h: 48,
      svgW: 248,
      svgH: 48,
    });
    expect(geometry.d).toMatch(/^M 24 24 C /);
  });
});
