import { describe, expect, it } from 'vitest';
import type { Connection, Item } from '../document/types';
import { link, node } from '../store/testSupport';
import { layoutMindMaps } from './mindMapLayout';

const card = (id: string, x: number, y: number, h = 140, w = 200) => node(id, x, y, { w, h });

function positions(items: Item[], connections: Connection[]) {
  return Object.fromEntries(layoutMindMaps(items, connections)!.map((p) => [p.id, [p.x, p.y]]));
}

/** The layout exactly as written, without reuse of band results: the oracle for the fast one. */
function writtenLayout(items: Item[], connections: Connection[]) {
  const cards = items.filter((i) => i.kind === 'node' || i.kind === 'sticky');
  const ids = new Set(cards.map((c) => c.id));
  const byId = new Map(cards.map((c) => [c.id, c]));
  const children = new Map<string, string[]>(cards.map((c) => [c.id, []]));
  const incoming = new Map<string, number>(cards.map((c) => [c.id, 0]));
  for (const c of connections) {
    if (!ids.has(c.fromId) || !ids.has(c.toId)) continue;
    children.get(c.fromId)!.push(c.toId);
    incoming.set(c.toId, incoming.get(c.toId)! + 1);
  }
  const h = (id: string) => byId.get(id)!.h || 140;
  const w = (id: string) => byId.get(id)!.w || 240;
  const placed = new Set<string>();
  const out = new Map<string, [number, number]>();
  const band = (v: string, path: Set<string>): number => {
    if (path.has(v) || placed.has(v)) return h(v) + 28;
    path.add(v);
    const open = children.get(v)!.filter((c) => !placed.has(c) && !path.has(c));
    const result =
      open.length === 0
        ? h(v) + 28
        : Math.max(
            h(v) + 28,
            open.reduce((sum, c) => sum + band(c, path), 0),
          );
    path.delete(v);
    return result;
  };
  const place = (v: string, x: number, top: number, b: number, path: Set<string>) => {
    placed.add(v);
    path.add(v);
    out.set(v, [x, Math.round(top + (b - h(v)) / 2)]);
    const open = children.get(v)!.filter((c) => !placed.has(c) && !path.has(c));
    let y = top;
    for (const c of open) {
      const cb = band(c, new Set());
      place(c, x + w(v) + 90, y, cb, path);
      y += cb;
    }
    path.delete(v);
  };
  let roots = cards.filter((c) => incoming.get(c.id) === 0).map((c) => c.id);
  if (roots.length === 0) roots = [cards[0].id];
  let y = byId.get(roots[0])!.y;
  for (const v of [...roots, ...cards.map((c) => c.id)]) {
    if (placed.has(v)) continue;
    const b = band(v, new Set());
    place(v, byId.get(v)!.x, y, b, new Set());
    y += b + 60;
  }
  return Object.fromEntries(out);
}

/** Small deterministic generator so a failure can be replayed. */
function random(seed: number) {
  return () => {
    seed = (seed * 1103515245 + 12345) % 2 ** 31;
    return seed / 2 ** 31;
  };
}

describe('mind map layout', () => {
  it('centres a root of three children in its band', () => {
    const items = [card('r', 100, 1000), card('a', 0, 0), card('b', 0, 0), card('c', 0, 0)];
    const result = positions(items, [link('1', 'r', 'a'), link('2', 'r', 'b'), link('3', 'r', 'c')]);
    expect(result).toEqual({ r: [100, 1182], a: [390, 1014], b: [390, 1182], c: [390, 1350] });
  });

  it('stacks a second tree 60 below the first band, at its own x', () => {
    const items = [card('r1', 0, 0), card('c1', 0, 0), card('r2', 777, -500)];
    const result = positions(items, [link('1', 'r1', 'c1')]);
    expect(result.r2).toEqual([777, 168 + 60 + 14]);
  });

  it('roots a two-card cycle at the first card in array order', () => {
    const items = [card('first', 10, 20), card('second', 0, 0)];
    const result = positions(items, [link('1', 'second', 'first'), link('2', 'first', 'second')]);
    expect(result).toEqual({ first: [10, 34], second: [300, 34] });
  });

  it('uses 240 by 140 for cards without a size and ignores other kinds', () => {
    const items: Item[] = [
      { id: 'r', kind: 'sticky', x: 0, y: 0 },
      { id: 'img', kind: 'image', x: 5, y: 5 },
      { id: 'c', kind: 'node', x: 0, y: 0 },
    ];
    const result = positions(items, [link('1', 'r', 'img'), link('2', 'r', 'c')]);
    expect(result).toEqual({ r: [0, 14], c: [330, 14] });
  });

  it('lays out a chain deeper than the call stack', () => {
    const count = 20_000;
    const items = Array.from({ length: count }, (_, i) => card(`c${i}`, 0, 0, 20, 10));
    const connections = items.slice(1).map((item, i) => link(`e${i}`, items[i].id, item.id));
    const result = layoutMindMaps(items, connections)!;
    expect(result[count - 1]).toEqual({ id: `c${count - 1}`, x: (count - 1) * 100, y: 14 });
  });

  it('leaves a board of one card alone', () => {
    expect(layoutMindMaps([card('a', 0, 0)], [])).toBeNull();
  });

  it('matches the written algorithm on random graphs with shared children and cycles', () => {
    for (let seed = 1; seed <= 60; seed++) {
      const next = random(seed);
      const count = 3 + Math.floor(next() * 25);
      const items = Array.from({ length: count }, (_, i) =>
        card(`n${i}`, Math.floor(next() * 500), Math.floor(next() * 500), 40 + Math.floor(next() * 200), 100 + Math.floor(next() * 100)),
      );
      const connections: Connection[] = [];
      const edges = Math.floor(next() * count * 2);
      for (let e = 0; e < edges; e++) {
        const from = Math.floor(next() * count);
        // Mostly forward edges (a lattice), now and then one backwards (a cycle).
        const to = next() < 0.85 ? from + 1 + Math.floor(next() * (count - from)) : Math.floor(next() * count);
        if (to < count) connections.push(link(`e${e}`, `n${from}`, `n${to}`));
      }
      expect(positions(items, connections), `seed ${seed}`).toEqual(writtenLayout(items, connections));
    }
  });
});
