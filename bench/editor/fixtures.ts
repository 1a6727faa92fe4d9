// Generated boards for the editor benchmarks. A fixed seed keeps runs comparable.

import type { Connection, Item } from '../../editor/src/document/types';

export function seeded(seed: number) {
  return () => {
    seed = (seed * 1103515245 + 12345) % 2 ** 31;
    return seed / 2 ** 31;
  };
}

function card(i: number, random: () => number): Item {
  return {
    id: `card-${i}`,
    kind: random() < 0.7 ? 'node' : 'sticky',
    x: Math.floor(random() * 4000),
    y: Math.floor(random() * 4000),
    w: 200 + Math.floor(random() * 60),
    h: 120 + Math.floor(random() * 120),
    title: `Card ${i}`,
    text: 'Some words about this idea',
    color: '#b289ef',
  };
}

function edge(i: number, from: string, to: string): Connection {
  return { id: `edge-${i}`, fromId: from, toId: to, fromSide: 'right', toSide: 'left', color: '#b289ef' };
}

/** A forest of `count` cards: fan-out 0 to 8 and depths from 1 to about 12, mixed. */
export function mixedTree(count: number) {
  const random = seeded(7);
  const items: Item[] = [];
  const connections: Connection[] = [];
  const open: { id: string; depth: number }[] = [];
  while (items.length < count) {
    if (open.length === 0) {
      const root = card(items.length, random);
      items.push(root);
      open.push({ id: root.id, depth: 0 });
      continue;
    }
    // Take from the back mostly (deep branches), sometimes from the front (wide ones).
    const parent = random() < 0.7 ? open.pop()! : open.shift()!;
    const fanOut = parent.depth >= 12 ? 0 : Math.floor(random() * 9);
    for (let k = 0; k < fanOut && items.length < count; k++) {
      const child = card(items.length, random);
      items.push(child);
      connections.push(edge(connections.length, parent.id, child.id));
      open.push({ id: child.id, depth: parent.depth + 1 });
    }
  }
  return { items, connections };
}

/** 40 cards where card i leads to i + 1 and i + 2: the number of paths grows like Fibonacci. */
export function sharedLattice(count: number) {
  const random = seeded(11);
  const items = Array.from({ length: count }, (_, i) => card(i, random));
  const connections: Connection[] = [];
  for (let i = 0; i < count; i++) {
    for (const j of [i + 1, i + 2]) if (j < count) connections.push(edge(connections.length, items[i].id, items[j].id));
  }
  return { items, connections };
}

/** A board of every kind of item, as a user collects them. */
export function mixedBoard(count: number): Item[] {
  const random = seeded(3);
  return Array.from({ length: count }, (_, i): Item => {
    const base = { id: `el-${i.toString(36)}-${i}-abcde`, x: random() * 20000, y: random() * 20000, w: 220, h: 180 };
    switch (i % 5) {
      case 0:
        return { ...base, kind: 'node', title: `Topic ${i}`, text: 'A short note on the card', color: '#b289ef' };
      case 1:
        return { ...base, kind: 'sticky', text: 'Remember to compare the two palettes', bg: '#b289ef' };
      case 2:
        return { ...base, kind: 'text', text: 'Heading', fontSize: 24, color: '#09090b', highlight: '#b289ef' };
      case 3:
        return { ...base, kind: 'image', src: 'https://example.com/images/inspiration-photo.webp' };
      default:
        return {
          ...base,
          kind: 'stroke',
          d: 'M 1.5 2.25 L 10 12.75 L 22.5 30 L 40 41.25 L 55.5 60 L 71 64.5 L 90 80.25',
          svgW: 220,
          svgH: 180,
          stroke: '#b289ef',
          strokeWidth: 4,
          strokeOpacity: 1,
          fill: 'none',
        };
    }
  });
}
