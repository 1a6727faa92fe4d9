import { describe, expect, it } from 'vitest';
import { gridMetrics, gridOffset } from './gridMath';

describe('dot grid lattice', () => {
  it.each([
    // zoom, multiplier, spacing, radius
    [0.02, 32, 15.36, 1],
    [0.5, 1, 12, 1],
    [1, 1, 24, 1.25],
    [5, 1, 120, 1.25 * Math.pow(5, 0.35)],
    [0.4, 2, 19.2, 1],
    [0.2, 4, 19.2, 1],
  ])('zoom %f gives multiplier %i, spacing %f px, radius %f px', (zoom, multiplier, spacing, radius) => {
    const metrics = gridMetrics(zoom);
    expect(metrics.multiplier).toBe(multiplier);
    expect(metrics.spacing).toBeCloseTo(spacing, 10);
    expect(metrics.radius).toBeCloseTo(radius, 10);
    expect(metrics.bleed).toBe(Math.ceil(spacing) + 4);
  });

  it('radius at the largest zoom is about 2.2 px, below the 2.4 px cap', () => {
    expect(gridMetrics(5).radius).toBeGreaterThan(2.19);
    expect(gridMetrics(5).radius).toBeLessThan(2.21);
    expect(gridMetrics(40).radius).toBe(2.4);
  });

  it.each([NaN, Infinity, 0, -2, 0.01])('treats the unusable zoom %f as 1', (zoom) => {
    expect(gridMetrics(zoom)).toEqual(gridMetrics(1));
  });

  it('keeps dots at least 10 px apart just above the smallest usable zoom', () => {
    const metrics = gridMetrics(0.0101);
    expect(metrics.multiplier).toBe(64);
    expect(metrics.spacing).toBeGreaterThanOrEqual(10);
  });

  it.each([
    [0, 24, 0],
    [30, 24, 6],
    [-30, 24, 18],
    [-48, 24, 0],
    [NaN, 24, 0],
  ])('pan %f in tiles of %f offsets the layer by %f', (pan, spacing, offset) => {
    expect(gridOffset(pan, spacing)).toBeCloseTo(offset, 10);
  });
});
