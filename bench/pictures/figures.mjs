// What the picture benchmark measures and prints, whichever engine it drives.

import { readdirSync, readFileSync } from 'node:fs';

/**
 * Resident memory in MiB of the browser this script started: every process descending from this
 * one (the browser, its renderer, GPU and network processes). Other browsers on the machine are
 * not counted.
 */
export function browserRss() {
  const children = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      // The fields after the name, from the state (field 3): the parent is field 4, the resident pages field 24.
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const parent = Number(fields[1]);
      children.set(parent, [...(children.get(parent) ?? []), { pid: Number(entry), pages: Number(fields[21]) }]);
    } catch {
      // ended while we looked
    }
  }
  let pages = 0;
  const pending = [process.pid];
  while (pending.length > 0) {
    for (const child of children.get(pending.pop()) ?? []) {
      pages += child.pages;
      pending.push(child.pid);
    }
  }
  return (pages * 4096) / 1048576;
}

export function stats(samples) {
  const sorted = [...samples].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return { median: at(0.5), p95: at(0.95), max: sorted.at(-1) };
}
export const f = (v) => v.toFixed(0);

/** Prints an intake's figures: time until all ten are items, the frames, the memory. */
export function printIntake(engine, { totalMs, frames }, baseline, peak) {
  const s = stats(frames);
  console.log(`${engine}: ten 6000×4000 JPEGs taken in at once: ${f(totalMs)} ms until all ten are items`);
  console.log(
    `  frames ${frames.length} (until the save after the last item is written): median ${f(s.median)} ms, p95 ${f(s.p95)} ms, longest ${f(s.max)} ms`,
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
