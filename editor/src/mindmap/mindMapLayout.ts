// Tidy left-to-right layout of every mind map on a board.
//
// Cards (nodes and stickies) joined by connections form trees; each card sits vertically centred
// in a band whose height is the larger of its own height plus a gap and the sum of its children's
// bands. Shared children and cycles are allowed: a card that is already placed or lies on the
// current path counts only with its own height, and a child placed by an earlier sibling's subtree
// is placed again in its own turn (the later position wins).

import { MISSING_SIZE } from '../document/itemKinds';
import type { Connection, Item } from '../document/types';
import { bandReuse, buildGraph } from './mindMapGraph';

export const BAND_GAP = 28;
export const LEVEL_GAP = 90;
export const TREE_GAP = 60;

export interface CardPosition {
  id: string;
  x: number;
  y: number;
}

export function isMindMapCard(item: Item): boolean {
  return item.kind === 'node' || item.kind === 'sticky';
}

/** Positions for every card, or null when the board has fewer than two cards. */
export function layoutMindMaps(items: Item[], connections: Connection[]): CardPosition[] | null {
  const cards = items.filter(isMindMapCard);
  const n = cards.length;
  if (n < 2) return null;
  const graph = buildGraph(cards, connections);
  const { first, childList, incoming } = graph;
  const { acyclic, settled } = bandReuse(graph);
  const w = cards.map((card) => card.w || MISSING_SIZE.layoutCard.w);
  const h = cards.map((card) => card.h || MISSING_SIZE.layoutCard.h);
  const ownBand = (v: number) => h[v] + BAND_GAP;

  const placed = new Uint8Array(n);
  const posX = new Float64Array(n);
  const posY = new Float64Array(n);

  // Both walks keep their own stack instead of recursing: a mind map may be thousands of cards
  // deep, more than the call stack holds. A card is on a path at most once, so n frames suffice.

  // Bands of settled cards, kept until the card is placed.
  const settledBand = new Float64Array(n).fill(NaN);
  // Band results of the current band computation; `placed` cannot change during one.
  const memo = new Float64Array(n);
  const memoRound = new Int32Array(n);
  let round = 0;
  const onBandPath = new Uint8Array(n);
  const bandCard = new Int32Array(n);
  const bandEdge = new Int32Array(n);
  const bandSum = new Float64Array(n);
  const bandOpen = new Int32Array(n);

  /** A band known without walking below the card, or NaN. */
  const knownBand = (v: number): number => {
    if (onBandPath[v] || placed[v]) return ownBand(v);
    if (settled[v] && !Number.isNaN(settledBand[v])) return settledBand[v];
    if (acyclic[v] && memoRound[v] === round) return memo[v];
    return NaN;
  };

  /** The band of v with an empty path: its own height, or the sum of its open children's bands. */
  const band = (root: number): number => {
    round += 1;
    const known = knownBand(root);
    if (!Number.isNaN(known)) return known;
    let depth = 0;
    const enter = (v: number) => {
      onBandPath[v] = 1;
      bandCard[depth] = v;
      bandEdge[depth] = first[v];
      bandSum[depth] = 0;
      bandOpen[depth] = 0;
      depth += 1;
    };
    enter(root);
    for (;;) {
      const top = depth - 1;
      const v = bandCard[top];
      if (bandEdge[top] < first[v + 1]) {
        const c = childList[bandEdge[top]++];
        if (placed[c] || onBandPath[c]) continue;
        bandOpen[top] += 1;
        const value = knownBand(c);
        if (Number.isNaN(value)) enter(c);
        else bandSum[top] += value;
        continue;
      }
      onBandPath[v] = 0;
      depth -= 1;
      const result = bandOpen[top] === 0 ? ownBand(v) : Math.max(ownBand(v), bandSum[top]);
      if (settled[v]) settledBand[v] = result;
      else if (acyclic[v]) {
        memo[v] = result;
        memoRound[v] = round;
      }
      if (depth === 0) return result;
      bandSum[depth - 1] += result;
    }
  };

  // Placing: each card's open children are taken once, before any of them is placed, and wait on
  // a shared list above the lists of the cards further up the path.
  const onPlacePath = new Uint8Array(n);
  const openList = new Int32Array(childList.length);
  let openTop = 0;
  const placeCard = new Int32Array(n);
  const placeX = new Float64Array(n);
  const placeNext = new Int32Array(n);
  const placeStart = new Int32Array(n);
  const placeEnd = new Int32Array(n);
  const placeY = new Float64Array(n);

  /** Places v in the band (x, top, height) and its open children, each in a band of its own. */
  const place = (root: number, rootX: number, rootTop: number, rootHeight: number): void => {
    let depth = 0;
    const enter = (v: number, x: number, top: number, height: number) => {
      placed[v] = 1;
      onPlacePath[v] = 1;
      posX[v] = x;
      posY[v] = Math.round(top + (height - h[v]) / 2);
      placeCard[depth] = v;
      placeX[depth] = x;
      placeStart[depth] = openTop;
      for (let e = first[v]; e < first[v + 1]; e++) {
        const c = childList[e];
        if (!placed[c] && !onPlacePath[c]) openList[openTop++] = c;
      }
      placeNext[depth] = placeStart[depth];
      placeEnd[depth] = openTop;
      placeY[depth] = top;
      depth += 1;
    };
    enter(root, rootX, rootTop, rootHeight);
    while (depth > 0) {
      const top = depth - 1;
      if (placeNext[top] < placeEnd[top]) {
        const c = openList[placeNext[top]++];
        const childBand = band(c);
        const childTop = placeY[top];
        placeY[top] += childBand;
        enter(c, placeX[top] + w[placeCard[top]] + LEVEL_GAP, childTop, childBand);
        continue;
      }
      openTop = placeStart[top];
      onPlacePath[placeCard[top]] = 0;
      depth -= 1;
    }
  };

  const roots: number[] = [];
  for (let v = 0; v < n; v++) if (incoming[v] === 0) roots.push(v);
  if (roots.length === 0) roots.push(0);

  let runningY = cards[roots[0]].y;
  const stackTree = (v: number) => {
    const height = band(v);
    place(v, cards[v].x, runningY, height);
    runningY += height + TREE_GAP;
  };
  for (const root of roots) if (!placed[root]) stackTree(root);
  for (let v = 0; v < n; v++) if (!placed[v]) stackTree(v);

  return cards.map((card, v) => ({ id: card.id, x: posX[v], y: posY[v] }));
}
