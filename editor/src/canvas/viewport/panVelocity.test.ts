import { describe, expect, it } from 'vitest';
import { PanVelocity } from './panVelocity';

describe('drag-pan velocity and fling', () => {
  it('a quick flick glides, capped at 500 px', () => {
    const velocity = new PanVelocity(0);
    for (let t = 16; t <= 96; t += 16) velocity.move(40, -8, t);
    const fling = velocity.fling(110, 115)!;
    expect(fling.dy).toBeLessThan(0);
    expect(fling.dx).toBeCloseTo(Math.min(500, velocity.vx * 115), 10);
    expect(velocity.fling(110, 10_000)).toEqual({ dx: 500, dy: -500 });
  });

  it('a pause of 60 ms before release, or a slow drag, does not glide', () => {
    const velocity = new PanVelocity(0);
    velocity.move(50, 0, 16);
    expect(velocity.fling(76, 115)).toBeNull();
    const slow = new PanVelocity(0);
    slow.move(1, 0, 16);
    expect(slow.fling(20, 85)).toBeNull();
  });

  it('restarts the estimate after a gap longer than 80 ms and smooths otherwise', () => {
    const velocity = new PanVelocity(0);
    velocity.move(10, 0, 10);
    expect(velocity.vx).toBeCloseTo(0.38, 10);
    velocity.move(90, 0, 200);
    expect(velocity.vx).toBeCloseTo(90 / 190, 10);
    velocity.move(2, 0, 201); // gaps below 4 ms count as 4
    expect(velocity.vx).toBeCloseTo(0.62 * (90 / 190) + 0.38 * 0.5, 10);
  });
});
