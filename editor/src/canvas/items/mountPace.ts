// How many waiting items mount in one frame. What an item costs to mount (script, render, style and
// layout) depends on the engine, the item and how busy the machine is: a card takes about 0.5 ms in
// WebKitGTK at rest and several times that under load. So a slice is sized by time: as many items as
// the measured cost per item fits into the budget, and at least one, so that mounting always ends.

/** Main-thread time a frame spends mounting; painting the new items comes on top of it. */
export const MOUNT_BUDGET_MS = 6;
/** Cost per item assumed until a slice has been measured. */
const FIRST_COST_MS = 0.5;
/** A slice never holds more, however cheap items seemed: one misread measurement stays harmless. */
const MOST_PER_SLICE = 120;

export interface MountPace {
  /** How many items the next slice mounts. */
  sliceSize(): number;
  /** Takes in that mounting `count` items took `ms`, their rendering, style and layout included. */
  record(count: number, ms: number): void;
}

export function createMountPace(budgetMs = MOUNT_BUDGET_MS): MountPace {
  let costPerItem = FIRST_COST_MS;
  return {
    sliceSize: () => Math.max(1, Math.min(MOST_PER_SLICE, Math.floor(budgetMs / costPerItem))),
    record(count, ms) {
      if (count <= 0 || !(ms >= 0)) return;
      // Half the newest measurement, half the earlier ones: the slice follows a change of load
      // within a few frames, and one odd frame (a collection, a busy moment) does not decide it.
      costPerItem = (costPerItem + ms / count) / 2;
    },
  };
}
