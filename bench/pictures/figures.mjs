// What the picture benchmark measures and prints, whichever engine it drives.

import { descendantStats } from '../canvas/processTree.mjs';
import { frameStats } from '../canvas/servePage.mjs';

/**
 * Resident memory in MiB of the browser this script started: every process descending from this
 * one (the browser, its renderer, GPU and network processes). Other browsers on the machine are
 * not counted.
 */
export function browserRss() {
  const pages = descendantStats().reduce((sum, fields) => sum + Number(fields[21]), 0);
  return (pages * 4096) / 1048576;
}

export { frameStats as stats };
export const f = (v) => v.toFixed(0);

/** Prints an intake's figures: time until all ten are items, the frames, the memory. */
export function printIntake(engine, { totalMs, frames }, baseline, peak) {
  const s = frameStats(frames);
  console.log(`${engine}: ten 6000×4000 JPEGs taken in at once: ${f(totalMs)} ms until all ten are items`);
  console.log(
    `  frames ${frames.length} (until the save after the last item is written): median ${f(s.median)} ms, p95 ${f(s.p95)} ms, longest ${f(s.longest)} ms`,
  );
  console.log(`  resident memory of the processes started here: ${f(baseline)} MiB before, peak ${f(peak)} MiB (+${f(peak - baseline)} MiB)`);
}

/** Samples the resident memory while `work` runs; resolves to its result with the memory figures. */
export async function withPeakMemory(work) {
  const baseline = browserRss();
  let peak = baseline;
  const sampler = setInterval(() => (peak = Math.max(peak, browserRss())), 50);
  try {
    return { result: await work(), baseline, peak };
  } finally {
    clearInterval(sampler);
  }
}
