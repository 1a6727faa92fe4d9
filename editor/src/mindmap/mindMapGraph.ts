// The card graph of a board's mind maps, in flat arrays, and what can be known of it in advance.

import type { Connection, Item } from '../document/types';

/**
 * Card graph by index, as flat arrays: the children of card v are childList[first[v]] up to
 * childList[first[v + 1]], in connection order (a doubled connection counts twice).
 */
export function buildGraph(cards: Item[], connections: Connection[]) {
  const n = cards.length;
  const index = new Map<string, number>();
  for (let i = 0; i < n; i++) if (!index.has(cards[i].id)) index.set(cards[i].id, i);
  const edges: number[] = [];
  const first = new Int32Array(n + 1);
  for (const c of connections) {
    const from = index.get(c.fromId);
    const to = index.get(c.toId);
    if (from === undefined || to === undefined) continue;
    edges.push(from, to);
    first[from + 1] += 1;
  }
  for (let v = 0; v < n; v++) first[v + 1] += first[v];
  const childList = new Int32Array(edges.length / 2);
  const incoming = new Int32Array(n);
  const fill = first.slice(0, n);
  for (let e = 0; e < edges.length; e += 2) {
    childList[fill[edges[e]]++] = edges[e + 1];
    incoming[edges[e + 1]] += 1;
  }
  return { first, childList, incoming };
}

export type CardGraph = ReturnType<typeof buildGraph>;

/**
 * What can be known of a card's band in advance:
 * - acyclic: no cycle can be reached from the card, so its band never depends on the path, only
 *   on which cards are placed; within one band computation it can be reused.
 * - settled: below the card lies a plain tree (every card there has this one way in), so nothing
 *   below it is placed before the card itself; its band never changes while it is unplaced.
 * Found by peeling leaves: a card goes once every child has gone; cards on or above a cycle stay.
 */
export function bandReuse({ first, childList, incoming }: CardGraph) {
  const n = incoming.length;
  // Parents by index, flat like the children.
  const parentFirst = new Int32Array(n + 1);
  for (let e = 0; e < childList.length; e++) parentFirst[childList[e] + 1] += 1;
  for (let v = 0; v < n; v++) parentFirst[v + 1] += parentFirst[v];
  const parentList = new Int32Array(childList.length);
  const fill = parentFirst.slice(0, n);
  for (let v = 0; v < n; v++) {
    for (let e = first[v]; e < first[v + 1]; e++) parentList[fill[childList[e]]++] = v;
  }

  const remaining = new Int32Array(n);
  const queue = new Int32Array(n);
  let tail = 0;
  for (let v = 0; v < n; v++) {
    remaining[v] = first[v + 1] - first[v];
    if (remaining[v] === 0) queue[tail++] = v;
  }
  const acyclic = new Uint8Array(n);
  const settled = new Uint8Array(n);
  for (let head = 0; head < tail; head++) {
    const v = queue[head];
    acyclic[v] = 1;
    let plainTree = 1;
    for (let e = first[v]; e < first[v + 1]; e++) {
      const c = childList[e];
      if (incoming[c] !== 1 || !settled[c]) plainTree = 0;
    }
    settled[v] = plainTree;
    for (let e = parentFirst[v]; e < parentFirst[v + 1]; e++) {
      const p = parentList[e];
      if (--remaining[p] === 0) queue[tail++] = p;
    }
  }
  return { acyclic, settled };
}
