// The processes this benchmark started (the browser and its helpers), read from /proc, so that
// figures count them and not every other browser on a shared machine.

import { readFileSync, readdirSync } from 'node:fs';

/**
 * The /proc stat fields of every process descending from this one, from the state (field 3) on:
 * index 1 is the parent, 11 and 12 the user and system ticks, 21 the resident pages.
 */
export function descendantStats() {
  const children = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const parent = Number(fields[1]);
      children.set(parent, [...(children.get(parent) ?? []), { pid: Number(entry), fields }]);
    } catch {
      // the process ended while we looked
    }
  }
  const found = [];
  const pending = [process.pid];
  while (pending.length > 0) {
    for (const child of children.get(pending.pop()) ?? []) {
      found.push(child.fields);
      pending.push(child.pid);
    }
  }
  return found;
}
