import { describe, expect, it } from 'vitest';
import { easeGaze, gazeTarget } from './gaze';

describe('mascot gaze', () => {
  it.each([
    [350, 0, 2.2, 0],
    [900, 0, 2.2, 0],
    [175, 0, 1.1, 0],
    [0, -350, 0, -1.5],
    [0.5, 0.5, 0, 0],
  ])('pointer at (%d, %d) from the centre → (%d, %d)', (dx, dy, x, y) => {
    const offset = gazeTarget(dx, dy);
    expect(offset.x).toBeCloseTo(x, 6);
    expect(offset.y).toBeCloseTo(y, 6);
  });

  it('eases 18 % of the way per frame and stops once within 0.015', () => {
    expect(easeGaze({ x: 0, y: 0 }, { x: 1, y: -1 })).toEqual({ x: 0.18, y: -0.18 });
    expect(easeGaze({ x: 1.99, y: 0 }, { x: 2, y: 0.01 })).toBeNull();
    let shown = { x: 0, y: 0 };
    let frames = 0;
    for (let next = easeGaze(shown, { x: 2.2, y: 0 }); next; next = easeGaze(shown, { x: 2.2, y: 0 })) {
      shown = next;
      frames++;
    }
    expect(frames).toBeGreaterThan(10);
    expect(frames).toBeLessThan(40);
  });
});
