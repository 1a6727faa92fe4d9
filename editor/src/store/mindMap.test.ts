import { describe, expect, it } from 'vitest';
import type { Item } from '../document/types';
import { link, node, testStore } from './testSupport';
import { buildMindMap } from '../mindmap/mindMapTree';

const sticky = (id: string, extra: Partial<Item> = {}): Item => ({ id, kind: 'sticky', x: 0, y: 0, text: '', ...extra });

describe('adding a connected child', () => {
  it.each([
    ['with the parent bg', { bg: '#123456' }, '#123456'],
    ['with the default yellow', {}, '#FFF7AE'],
  ])('makes a sticky child of a sticky %s', (_, extra, bg) => {
    const store = testStore([sticky('s', extra)]);
    const id = store.getState().addConnectedChildNode('s');
    const child = store.getState().items[1];
    expect(child).toMatchObject({ id, kind: 'sticky', title: 'Subtopic', bg, x: 310, y: 0, w: 220, h: 220, color: '#b289ef' });
    expect(store.getState().connections[0]).toMatchObject({ fromId: 's', toId: id, fromSide: 'right', toSide: 'left' });
    expect(store.getState()).toMatchObject({ selectedIds: [id], past: [expect.any(Array)] });
  });

  it('places a node child 24 below the lowest existing child, without a bg', () => {
    const store = testStore([node('p', 0, 0), node('c1', 290, 0, { h: 300 })], [link('1', 'p', 'c1')]);
    const id = store.getState().addConnectedChildNode('p');
    const child = store.getState().items.find((i) => i.id === id)!;
    expect(child).toMatchObject({ x: 290, y: 324 });
    expect('bg' in child).toBe(false);
    expect(store.getState().addConnectedChildNode('missing')).toBe('');
  });
});

describe('adding a sibling', () => {
  it('adds an unconnected "New Idea" 28 below a card without a parent', () => {
    const store = testStore([node('a', 10, 20)]);
    const id = store.getState().addConnectedSiblingNode('a');
    expect(store.getState().items[1]).toMatchObject({ id, title: 'New Idea', x: 10, y: 248 });
    expect(store.getState().connections).toHaveLength(0);
  });

  it('goes 28 under the lowest sibling and joins the parent with its link sides', () => {
    const parentLink = { ...link('1', 'p', 'a'), fromSide: 'bottom' as const, toSide: 'top' as const };
    const store = testStore([node('p'), node('a', 300, 0), node('b', 300, 400, { h: 100 })], [parentLink, link('2', 'p', 'b')]);
    const id = store.getState().addConnectedSiblingNode('a');
    expect(store.getState().items[3]).toMatchObject({ x: 300, y: 528 });
    expect(store.getState().connections[2]).toMatchObject({ fromId: 'p', toId: id, fromSide: 'bottom', toSide: 'top' });
  });
});

describe('auto layout in the store', () => {
  it('moves the other cards, leaves a locked one in place and records one step', () => {
    const store = testStore(
      [node('r', 0, 0), node('c', 999, 999, { locked: true }), node('d', 555, 555)],
      [link('1', 'r', 'c'), link('2', 'r', 'd')],
    );
    store.getState().autoLayoutMindMap();
    const [r, c, d] = store.getState().items;
    expect(c).toMatchObject({ x: 999, y: 999 });
    expect(r).toMatchObject({ x: 0, y: 128 });
    expect(d).toMatchObject({ x: 290, y: 242 });
    expect(store.getState().past).toHaveLength(1);
  });

  it.each([
    ['one card', [node('a')]],
    ['only locked cards', [node('a', 0, 0, { locked: true }), node('b', 0, 0, { locked: true })]],
  ])('records no step with %s', (_, items) => {
    const store = testStore(items);
    store.getState().autoLayoutMindMap();
    expect(store.getState().past).toHaveLength(0);
  });
});

describe('building an agent tree', () => {
  it('adds nodes and links depth first, then lays out the whole board', () => {
    const store = testStore([node('old-root', 0, -2000), node('old-child', 0, 0)], [link('x', 'old-root', 'old-child')]);
    const rootId = buildMindMap(
      store.getState(),
      { id: 'root', title: 'Plan', children: [{ title: 'A', children: [{ color: '#000000' }] }, { text: 'b' }] },
      { x: 100.4, y: 50.6 },
    );
    const s = store.getState();
    expect(rootId).toBe('root');
    const added = s.items.slice(2);
    expect(added.map((i) => [i.title, i.text, i.color])).toEqual([
      ['Plan', '', '#b289ef'],
      ['A', '', '#06b6d4'],
      ['Topic', '', '#000000'],
      ['Topic', 'b', '#06b6d4'],
    ]);
    expect(s.connections.slice(1).map((c) => [c.fromId, c.toId])).toEqual([
      ['root', added[1].id],
      [added[1].id, added[2].id],
      ['root', added[3].id],
    ]);
    // Two steps per node (but the root's link), one for the layout.
    expect(s.past).toHaveLength(4 + 3 + 1);
    // The earlier map is re-arranged too: its child now sits beside its root.
    const [oldRoot, oldChild] = s.items;
    expect(oldChild.x).toBe(oldRoot.x + 200 + 90);
    expect(added[0].x).toBe(100);
    expect(added[1].x).toBe(100 + 220 + 90);
  });
});
