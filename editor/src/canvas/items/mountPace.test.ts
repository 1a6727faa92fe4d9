import { describe, expect, it } from 'vitest';
import { createMountPace, MOUNT_BUDGET_MS, type MountPace } from './mountPace';

/** Mounts `frames` slices on an engine where a slice of n items takes `fixed + perItem * n` ms. */
function run(pace: MountPace, frames: number, fixed: number, perItem: number) {
  const slices: number[] = [];
  for (let frame = 0; frame < frames; frame++) {
    const size = pace.sliceSize();
    slices.push(size);
    pace.record(size, fixed + perItem * size);
  }
  return slices;
}

describe('mount pace', () => {
  it.each([
    { engine: 'a fast engine', fixed: 0.3, perItem: 0.08 },
    { engine: 'cards at rest', fixed: 1.5, perItem: 0.45 },
    { engine: 'cards under load', fixed: 2, perItem: 1.2 },
  ])('settles within a few frames on slices that take about the budget: $engine', ({ fixed, perItem }) => {
    const slices = run(createMountPace(), 12, fixed, perItem);
    for (const size of slices.slice(6)) {
      const spent = fixed + perItem * size;
      expect(spent).toBeGreaterThan(MOUNT_BUDGET_MS * 0.6);
      expect(spent).toBeLessThan(MOUNT_BUDGET_MS * 1.4);
    }
  });

  it('mounts one item a frame when one alone costs more than the budget', () => {
    expect(run(createMountPace(), 8, 0, MOUNT_BUDGET_MS * 5).slice(2)).toEqual([1, 1, 1, 1, 1, 1]);
  });

  it('keeps slices bounded when mounting seems to cost nothing', () => {
    const slices = run(createMountPace(), 20, 0, 0);
    expect(Math.max(...slices)).toBeLessThanOrEqual(120);
    expect(slices.at(-1)).toBe(120);
  });

  it('shrinks at once after a slow frame and grows back within a few frames', () => {
    const pace = createMountPace();
    run(pace, 10, 1, 0.4);
    const settled = pace.sliceSize();
    pace.record(settled, 150);
    expect(pace.sliceSize()).toBeLessThan(settled / 10);
    const after = run(pace, 10, 1, 0.4);
    expect(after.at(-1)).toBeGreaterThanOrEqual(settled * 0.8);
  });

  it('ignores measurements that hold no items or no time', () => {
    const pace = createMountPace();
    const before = pace.sliceSize();
    pace.record(0, 50);
    pace.record(10, Number.NaN);
    pace.record(10, -1);
    expect(pace.sliceSize()).toBe(before);
  });
});
