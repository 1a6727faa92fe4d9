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
    // The list's render alone costs most of the budget: slices still hold what the budget buys.
    { engine: 'a long list under load', fixed: 5, perItem: 0.5 },
  ])('settles within a few frames on slices whose items take about the budget: $engine', ({ fixed, perItem }) => {
    const slices = run(createMountPace(), 12, fixed, perItem);
    for (const size of slices.slice(6)) {
      expect(perItem * size).toBeGreaterThan(MOUNT_BUDGET_MS * 0.6);
      expect(perItem * size).toBeLessThan(MOUNT_BUDGET_MS * 1.6);
    }
  });

  it('mounts one item a frame when one alone costs more than the budget', () => {
    expect(run(createMountPace(), 8, 0, MOUNT_BUDGET_MS * 5).slice(2)).toEqual([1, 1, 1, 1, 1, 1]);
  });

  it('grows slices by at most double a frame, up to a bound, when mounting seems to cost nothing', () => {
    const slices = run(createMountPace(), 8, 0, 0);
    expect(slices.slice(0, 5)).toEqual([12, 24, 48, 96, 120]);
    expect(Math.max(...slices)).toBe(120);
  });

  it('shrinks at once after a slow frame and grows back once that frame is out of its sight', () => {
    const pace = createMountPace();
    run(pace, 10, 1, 0.4);
    const settled = pace.sliceSize();
    pace.record(settled, 150);
    expect(pace.sliceSize()).toBeLessThan(settled / 3);
    const after = run(pace, 14, 1, 0.4);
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
