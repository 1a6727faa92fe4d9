import { describe, expect, it } from 'vitest';
import type { Item } from '../document/types';
import { link, node, testStore } from './testSupport';

const arrow = (id: string, extra: Partial<Item> = {}): Item => ({
  id,
  kind: 'shape',
  shape: 'arrow',
  x: -24,
  y: -24,
  w: 148,
  h: 48,
  startPt: { x: 0, y: 0 },
  endPt: { x: 100, y: 0 },
  controlPoints: [{ x: 50, y: 0 }],
  ...extra,
});

describe('adding and removing items', () => {
  it.each([
    ['node', node('n'), ['n']],
    ['stroke', { id: 's', kind: 'stroke', x: 0, y: 0 } as Item, []],
    ['shape', arrow('s'), []],
  ])('selects a new %s only when it is not a drawing', (_, item, selected) => {
    const store = testStore([node('old')]);
    store.getState().select(['old']);
    store.getState().addItem(item);
    expect(store.getState().selectedIds).toEqual(selected);
    expect(store.getState().past).toHaveLength(1);
  });

  it('removes an item with its connections, selection, title editing and connection drag', () => {
    const store = testStore([node('a'), node('b'), node('c')], [link('ab', 'a', 'b'), link('bc', 'b', 'c')]);
    const s = store.getState();
    s.select(['a', 'b']);
    s.setEditingTextId('b:title');
    s.startConnecting('c', 'right', 0, 0);
    s.updateConnecting(5, 5, 'b');
    store.getState().removeItem('b');
    expect(store.getState()).toMatchObject({
      selectedIds: ['a'],
      editingTextId: null,
      activeConnecting: null,
      connections: [],
    });
    expect(store.getState().items.map((i) => i.id)).toEqual(['a', 'c']);
  });

  it('ignores an unknown id without a history step', () => {
    const store = testStore([node('a')]);
    store.getState().removeItem('zzz');
    expect(store.getState().past).toHaveLength(0);
  });
});

describe('deleting the selection', () => {
  it('changes nothing when only locked items are selected', () => {
    const store = testStore([node('a', 0, 0, { locked: true })]);
    store.getState().select(['a']);
    const before = store.getState().items;
    store.getState().deleteSelected();
    expect(store.getState().items).toBe(before);
    expect(store.getState().past).toHaveLength(0);
    expect(store.getState().selectedIds).toEqual(['a']);
  });

  it('deletes unlocked items, their connections and the selected connection; locked ones stay', () => {
    const store = testStore(
      [node('a'), node('b', 0, 0, { locked: true }), node('c'), node('d')],
      [link('ab', 'a', 'b'), link('cd', 'c', 'd'), link('bd', 'b', 'd')],
    );
    store.getState().select(['a', 'b']);
    store.setState({ selectedConnectionId: 'cd' });
    store.getState().deleteSelected();
    expect(store.getState().items.map((i) => i.id)).toEqual(['b', 'c', 'd']);
    expect(store.getState().connections.map((c) => c.id)).toEqual(['bd']);
    expect(store.getState().past).toHaveLength(1);
  });
});

describe('duplicating the selection', () => {
  it('moves an arrow copy with its stored points', () => {
    const store = testStore([arrow('arr')]);
    store.getState().select(['arr']);
    store.getState().duplicateSelected();
    const copy = store.getState().items[1];
    expect(copy.id).not.toBe('arr');
    expect(copy).toMatchObject({
      x: 0,
      y: 0,
      startPt: { x: 24, y: 24 },
      endPt: { x: 124, y: 24 },
      controlPoints: [{ x: 74, y: 24 }],
    });
    expect(store.getState().selectedIds).toEqual([copy.id]);
  });

  it('copies connections only between copied items, keeping array order', () => {
    const store = testStore([node('a'), node('b'), node('c')], [link('ab', 'a', 'b'), link('bc', 'b', 'c')]);
    store.getState().select(['b', 'a']);
    store.getState().duplicateSelected();
    const [copyA, copyB] = store.getState().items.slice(3);
    expect([copyA.title, copyB.title]).toEqual(['a', 'b']);
    expect(store.getState().connections.slice(2)).toEqual([expect.objectContaining({ fromId: copyA.id, toId: copyB.id })]);
  });
});

describe('positions and patches', () => {
  it('shifts line points with a new position and leaves locked items where they are', () => {
    const store = testStore([arrow('arr'), node('locked', 5, 5, { locked: true })]);
    store.getState().setItemsPositions(
      [
        { id: 'arr', x: 76, y: -24 },
        { id: 'locked', x: 0, y: 0 },
      ],
      true,
    );
    const [moved, locked] = store.getState().items;
    expect(moved).toMatchObject({ x: 76, startPt: { x: 100, y: 0 }, controlPoints: [{ x: 150, y: 0 }] });
    expect(locked).toMatchObject({ x: 5, y: 5 });
    expect(store.getState().past).toHaveLength(1);
  });

  it('finds items by id after reordering, and every copy of a repeated id', () => {
    const store = testStore([node('a'), node('b'), node('c')]);
    store.getState().setItemsPositions([{ id: 'a', x: 1, y: 1 }]);
    store.getState().bringToFront('a');
    store.getState().moveItems(['a', 'c'], 10, 0);
    expect(store.getState().items.map((i) => [i.id, i.x])).toEqual([
      ['b', 0],
      ['c', 10],
      ['a', 11],
    ]);
    const twins = testStore([node('t', 0, 0), node('t', 5, 5)]);
    twins.getState().moveItems(['t'], 1, 1);
    expect(twins.getState().items.map((i) => i.x)).toEqual([1, 6]);
  });

  it('shares every unchanged item with the live state and the history step', () => {
    const items = Array.from({ length: 1000 }, (_, i) => node(`n${i}`, i, i));
    const store = testStore(items);
    store.getState().updateItemStyle('n500', { bg: '#000000' });
    const live = store.getState().items;
    const step = store.getState().past[0];
    for (let i = 0; i < 1000; i++) {
      expect(step[i]).toBe(items[i]);
      if (i !== 500) expect(live[i]).toBe(items[i]);
    }
    expect(live[500]).not.toBe(items[500]);
    expect(live[500].bg).toBe('#000000');
  });

  it('freezes records so that a mutation in place throws', () => {
    const store = testStore([node('a')]);
    const item = store.getState().items[0];
    expect(() => {
      (item as { x: number }).x = 99;
    }).toThrow(TypeError);
    expect(() => store.getState().items.push(node('b'))).toThrow(TypeError);
  });

  it('bulk patches skip locked items while a style patch reaches them', () => {
    const store = testStore([node('a', 0, 0, { locked: true }), node('b')]);
    store.getState().updateItems(
      [
        { id: 'a', patch: { title: 'X' } },
        { id: 'b', patch: { title: 'Y' } },
      ],
      true,
    );
    store.getState().updateItemStyle('a', { bg: '#111111' });
    expect(store.getState().items.map((i) => [i.title, i.bg])).toEqual([
      ['a', '#111111'],
      ['Y', undefined],
    ]);
  });

  it('keeps a resized item at least 24 square', () => {
    const store = testStore([node('a')]);
    store.getState().resizeItem('a', 3, 500);
    expect(store.getState().items[0]).toMatchObject({ w: 24, h: 500 });
  });
});

describe('stacking order', () => {
  it.each([
    ['bringForward', 'b', ['a', 'c', 'b'], 1],
    ['bringForward', 'c', ['a', 'b', 'c'], 0],
    ['sendBackward', 'a', ['a', 'b', 'c'], 0],
    ['sendToBack', 'c', ['c', 'a', 'b'], 1],
    ['bringToFront', 'a', ['b', 'c', 'a'], 1],
    ['bringToFront', 'missing', ['a', 'b', 'c'], 0],
  ] as const)('%s(%s) gives %j with %i steps', (operation, id, order, steps) => {
    const store = testStore([node('a'), node('b'), node('c')]);
    store.getState()[operation](id);
    expect(store.getState().items.map((i) => i.id)).toEqual(order);
    expect(store.getState().past).toHaveLength(steps);
  });
});
