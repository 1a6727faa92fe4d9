// How many waiting items mount in one frame. What an item costs to mount (script, render, style and
// layout) depends on the engine, the item and how busy the machine is: a card takes about 0.5 ms in
// WebKitGTK at rest and several times that under load. So a slice is sized by time. Each slice costs
// a part that does not depend on its size (the item list renders again, the layout walks the other
// items) and a part per item; the pace estimates both from the slices measured lately and gives the
// next slice as many items as the budget holds at the per-item cost, and at least one, so that
// mounting always ends.

/** Main-thread time a frame spends on the items it mounts; painting them comes on top of it. */
export const MOUNT_BUDGET_MS = 6;
/** Cost per item assumed until slices of different sizes have been measured. */
const FIRST_COST_MS = 0.5;
/** A slice never holds more, however cheap items seemed. */
const MOST_PER_SLICE = 120;
/** The slices the fit looks at: enough to see through one odd frame, few enough to follow the load. */
const KEPT_SAMPLES = 8;

export interface MountPace {
  /** How many items the next slice mounts. */
  sliceSize(): number;
  /** Takes in that mounting `count` items took `ms`, their rendering, style and layout included. */
  record(count: number, ms: number): void;
}

interface Sample {
  count: number;
  ms: number;
}

/** The middle value: one odd slice does not move it. */
function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

/**
 * The fixed part is the intercept of a least-squares line through the samples, kept within half the
 * median slice's time: with noisy timings the line can say anything, and too low a cost per item
 * makes a long frame where too high a one only makes a slice smaller. While the sizes do not differ,
 * there is no line, and the fixed part is taken as that half. The cost per item is the samples' mean
 * beyond the fixed part.
 */
function fitCost(samples: readonly Sample[]): number {
  const meanCount = samples.reduce((sum, s) => sum + s.count, 0) / samples.length;
  const meanMs = samples.reduce((sum, s) => sum + s.ms, 0) / samples.length;
  let spread = 0;
  let together = 0;
  for (const s of samples) {
    spread += (s.count - meanCount) ** 2;
    together += (s.count - meanCount) * (s.ms - meanMs);
  }
  const most = median(samples.map((s) => s.ms)) / 2;
  const fixed = spread > 0 ? Math.min(Math.max(meanMs - (together / spread) * meanCount, 0), most) : most;
  return samples.reduce((sum, s) => sum + Math.max(0, s.ms - fixed) / s.count, 0) / samples.length;
}

export function createMountPace(budgetMs = MOUNT_BUDGET_MS): MountPace {
  const samples: Sample[] = [];
  let perItem = FIRST_COST_MS;
  let lastSize = 0;
  return {
    sliceSize() {
      const fits = Math.floor(budgetMs / Math.max(perItem, budgetMs / MOST_PER_SLICE));
      // A slice at most doubles the one before, so that a misjudged cost shows before it costs a frame.
      lastSize = Math.max(1, lastSize > 0 ? Math.min(fits, 2 * lastSize) : fits);
      return lastSize;
    },
    record(count, ms) {
      if (count <= 0 || !(ms >= 0)) return;
      samples.push({ count, ms });
      if (samples.length > KEPT_SAMPLES) samples.shift();
      perItem = fitCost(samples);
    },
  };
}
