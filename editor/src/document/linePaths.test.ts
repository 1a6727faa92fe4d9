import { describe, expect, it } from 'vitest';
import { arrowPath, linePath } from './linePaths';

/** The coordinates of the body of a path, before its arrowhead. */
function bodyOf(d: string): string {
  return d.split(' M ')[0];
}

describe('arrow path', () => {
  it.each(['rounded', 'sharp'] as const)('runs straight through collinear points (%s)', (style) => {
    const path = arrowPath({ x: 0, y: 0 }, [{ x: 50, y: 0 }], { x: 100, y: 0 }, style);
    expect(path).toMatchObject({ x: -24, y: -24, w: 148, h: 48 });
    // Every point of the body lies on the line y = 24 in box coordinates.
    const ys = bodyOf(path.d)
      .replace(/[MLC]/g, '')
      .trim()
      .split(/\s+/)
      .filter((_, i) => i % 2 === 1);
    expect(new Set(ys)).toEqual(new Set(['24']));
  });

  it('bends through a control point with one cubic per segment when rounded', () => {
    const path = arrowPath({ x: 0, y: 0 }, [{ x: 50, y: 80 }], { x: 100, y: 0 }, 'rounded');
    expect(bodyOf(path.d).match(/C/g)).toHaveLength(2);
    // Uniform Catmull-Rom: the first segment's controls are U + (V − W) / 6 and V − (X − U) / 6, W mirrored.
    expect(bodyOf(path.d)).toMatch(/^M 24 24 C 40\.67 50\.67 57\.33 104 74 104 C /);
    expect(arrowPath({ x: 0, y: 0 }, [{ x: 50, y: 80 }], { x: 100, y: 0 }, 'sharp').d).not.toContain('C');
  });

  it('ends in a head of two strokes 14 long at ±0.42 rad', () => {
    const path = arrowPath({ x: 0, y: 0 }, [], { x: 100, y: 0 }, 'sharp');
    const [, first, second] = path.d.split(' M ');
    const wing = (piece: string) => piece.split(' L ')[1].split(' ').map(Number);
    const tipX = 124;
    for (const [wx, wy] of [wing(first), wing(second)]) {
      expect(Math.hypot(wx - tipX, wy - 24)).toBeCloseTo(14, 1);
      expect(Math.abs(Math.atan2(wy - 24, tipX - wx))).toBeCloseTo(0.42, 2);
    }
  });
});

describe('line path', () => {
  it('grows the box by the margin and keeps it at least 16 square', () => {
    expect(linePath({ x: 10, y: 10 }, { x: 10, y: 10 })).toMatchObject({ x: -2, y: -2, w: 24, h: 24 });
    expect(linePath({ x: 0, y: 0 }, { x: 2, y: 0 }, 2)).toMatchObject({ w: 16, h: 16, d: 'M 2 2 L 4 2' });
  });
});
