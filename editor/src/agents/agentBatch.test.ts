import { describe, expect, it, vi } from 'vitest';
import type { Item } from '../document/types';
import { link, node, testStore } from '../store/testSupport';
import type { Addition, EditorStore, ItemPatch } from '../store/types';
import { agentEnv } from './agentTestSupport';
import { runAgentBatch } from './runBatch';

const shape = (id: string): Item => ({ id, kind: 'shape', shape: 'rect', x: 0, y: 0, w: 10, h: 10 });
const content = (state: EditorStore) => {
  const { items, connections, selectedIds, selectedConnectionId, past, pastConnections, future } = state;
  return { items, connections, selectedIds, selectedConnectionId, past, pastConnections, future };
};

describe('adding a run of items and connections in one change', () => {
  const many = Array.from({ length: 30 }, (_, i): Addition =>
    i % 3 === 2 ? { connection: link(`c${i}`, `n${i - 1}`, 'old') } : { item: node(`n${i}`) },
  );

  it.each<[string, Addition[]]>([
    ['a node then its link', [{ item: node('a') }, { connection: link('c', 'old', 'a') }]],
    ['a shape, which clears the selection', [{ item: node('a') }, { item: shape('s') }]],
    ['a join refused in either direction', [{ connection: link('c', 'old', 'x') }, { connection: link('d', 'x', 'old') }, { item: node('b') }]],
    ['more steps than the history keeps', many],
  ])('ends as one addItem or addConnection per addition would: %s', (_, additions) => {
    const oneByOne = testStore([node('old')]);
    for (const addition of additions) {
      if ('item' in addition) oneByOne.getState().addItem(addition.item);
      else oneByOne.getState().addConnection(addition.connection);
    }
    const atOnce = testStore([node('old')]);
    const listener = vi.fn();
    atOnce.subscribe(listener);
    atOnce.getState().applyAdditions(additions);
    expect(content(atOnce.getState())).toEqual(content(oneByOne.getState()));
    // Listeners hear of the content once (the mascot's mood is a change of its own).
    expect(listener.mock.calls.filter(([state, previous]) => state.items !== previous.items)).toHaveLength(1);
  });

  it('undoes one addition at a time back to the content before them', () => {
    const store = testStore([node('old')]);
    store.getState().applyAdditions([{ item: node('a') }, { connection: link('c', 'old', 'a') }, { item: node('b') }]);
    const ids = () => store.getState().items.map((item) => item.id);
    store.getState().undo();
    expect(ids()).toEqual(['old', 'a']);
    store.getState().undo();
    expect(store.getState().connections).toEqual([]);
    store.getState().undo();
    expect(ids()).toEqual(['old']);
  });
});

describe('patching a run of items in one change', () => {
  const board = [node('a'), node('b'), node('c')];

  it.each<[string, Item[], ItemPatch[]]>([
    [
      'patches of different items',
      board,
      [
        { id: 'a', patch: { title: 'A' } },
        { id: 'c', patch: { x: 40, color: '#123456' } },
      ],
    ],
    [
      'one item patched twice, and an unknown id',
      board,
      [
        { id: 'b', patch: { title: 'B' } },
        { id: 'gone', patch: { title: '?' } },
        { id: 'b', patch: { x: 9 } },
      ],
    ],
    ['more steps than the history keeps', board, Array.from({ length: 25 }, (_, i) => ({ id: 'abc'[i % 3], patch: { x: i } }))],
    [
      'a damaged board repeating an id',
      [node('a'), node('b'), node('a')],
      [
        { id: 'a', patch: { title: 'both' } },
        { id: 'b', patch: { y: 5 } },
      ],
    ],
  ])('ends as one updateItemStyle per patch would: %s', (_, items, patches) => {
    const oneByOne = testStore(items);
    for (const { id, patch } of patches) oneByOne.getState().updateItemStyle(id, patch);
    const atOnce = testStore(items);
    const listener = vi.fn();
    atOnce.subscribe(listener);
    atOnce.getState().applyItemPatches(patches);
    expect(content(atOnce.getState())).toEqual(content(oneByOne.getState()));
    expect(listener.mock.calls.filter(([state, previous]) => state.items !== previous.items)).toHaveLength(1);
  });

  it('changes nothing, history included, when no patch finds its item', () => {
    const store = testStore(board);
    const before = store.getState();
    store.getState().applyItemPatches([{ id: 'gone', patch: { title: '?' } }]);
    expect(store.getState()).toBe(before);
  });
});

describe('a large agent batch', () => {
  const nodes = (count: number) => Array.from({ length: count }, (_, i) => ({ action: 'add_node', id: `n${i}`, x: i, y: 0 }));

  it('reaches the store listeners once, with later commands seeing what earlier ones added', async () => {
    const t = agentEnv();
    const heard: string[][] = [];
    t.store.subscribe((state, previous) => {
      if (state.items !== previous.items) heard.push(state.items.map((item) => item.id));
    });
    const commands = [
      ...nodes(500),
      { action: 'update_item', id: 'n3', patch: { title: 'Third' } },
      { action: 'add_node', id: 'last', parentId: 'n3' },
    ];
    await runAgentBatch({ commands }, t.env);
    expect(heard).toHaveLength(1);
    expect(heard[0]).toHaveLength(501);
    expect(t.store.getState().items[3].title).toBe('Third');
    expect(t.store.getState().connections).toMatchObject([{ fromId: 'n3', toId: 'last' }]);
  });
});
