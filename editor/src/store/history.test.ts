import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Item } from '../document/types';
import { link, node, testPage, testStore } from './testSupport';

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

describe('undo and redo', () => {
  it('keeps 20 steps of 25 recorded changes, and stacks of equal length', () => {
    const store = testStore([node('a')]);
    for (let i = 1; i <= 25; i++) store.getState().updateItemStyle('a', { x: i });
    expect(store.getState().past).toHaveLength(20);
    for (let i = 0; i < 21; i++) store.getState().undo();
    const s = store.getState();
    expect(s.items[0].x).toBe(5);
    expect([s.past.length, s.pastConnections.length, s.future.length, s.futureConnections.length]).toEqual([0, 0, 20, 20]);
  });

  it('takes back typing made since the last step and brings it again with redo', () => {
    const store = testStore([node('a')]);
    store.getState().updateItemStyle('a', { bg: '#222222' });
    store.getState().updateItemText('a', 'typed');
    store.getState().undo();
    expect(store.getState().items[0].text).toBe('');
    expect(store.getState().items[0].bg).toBeUndefined();
    store.getState().redo();
    expect(store.getState().items[0]).toMatchObject({ text: 'typed', bg: '#222222' });
  });

  it('restores items and connections step by step', () => {
    const store = testStore([node('a'), node('b')]);
    store.getState().addConnection(link('ab', 'a', 'b'));
    store.getState().updateItemStyle('a', { bg: '#333333' });
    store.getState().undo();
    expect(store.getState().items[0].bg).toBeUndefined();
    expect(store.getState().connections).toHaveLength(1);
    store.getState().undo();
    expect(store.getState().connections).toHaveLength(0);
  });

  it('clears the selection and editing, and any new step empties redo', () => {
    const store = testStore([node('a')]);
    store.getState().updateItemStyle('a', { bg: '#444444' });
    store.getState().select(['a']);
    store.getState().setEditingTextId('a');
    store.getState().undo();
    expect(store.getState()).toMatchObject({ selectedIds: [], editingTextId: null, future: [expect.any(Array)] });
    store.getState().updateItemStyle('a', { bg: '#555555' });
    expect(store.getState().future).toHaveLength(0);
  });

  it('does nothing and saves nothing with empty stacks', () => {
    const page = testPage();
    const store = testStore([node('a')], [], page);
    const before = store.getState();
    store.getState().undo();
    store.getState().redo();
    vi.advanceTimersByTime(1000);
    expect(store.getState()).toBe(before);
    expect(page.storage.length).toBe(0);
  });

  it.each([
    ['typing', (id: string, s: ReturnType<typeof testStore>) => s.getState().updateItemText(id, 'x')],
    ['a colour', (id: string, s: ReturnType<typeof testStore>) => s.getState().updateItemColor(id, '#000000')],
    ['the hidden flag', (id: string, s: ReturnType<typeof testStore>) => s.getState().toggleItemHidden(id)],
    ['a resize', (id: string, s: ReturnType<typeof testStore>) => s.getState().resizeItem(id, 50, 50)],
    ['a title', (_: string, s: ReturnType<typeof testStore>) => s.getState().setTitle('New')],
  ])('records no step for %s', (_, edit) => {
    const store = testStore([node('a')]);
    edit('a', store);
    expect(store.getState().past).toHaveLength(0);
  });
});

describe('gestures', () => {
  it('records a move gesture as one step holding the state before it began', () => {
    const store = testStore([node('a'), node('b')]);
    const before = { items: store.getState().items, connections: store.getState().connections };
    for (let i = 0; i < 5; i++) store.getState().moveItems(['a'], 10, 0);
    store.getState().commitHistory(before);
    expect(store.getState().past).toEqual([before.items]);
    store.getState().undo();
    expect(store.getState().items[0].x).toBe(0);
    store.getState().redo();
    expect(store.getState().items[0].x).toBe(50);
  });

  it('records nothing for a gesture that changed nothing', () => {
    const store = testStore([node('a', 0, 0, { locked: true })]);
    const before = { items: store.getState().items, connections: store.getState().connections };
    store.getState().moveItems(['a'], 10, 0);
    store.getState().commitHistory(before);
    expect(store.getState().past).toHaveLength(0);
  });

  it('undoes an anchor drag in one step back to the geometry before the drag', () => {
    const arrow: Item = { id: 'arr', kind: 'shape', shape: 'arrow', x: 0, y: 0, w: 100, h: 100 };
    const store = testStore([arrow]);
    const s = store.getState();
    const start = { x: 0, y: 0 };
    s.updateItemArrowPoints('arr', start, { x: 100, y: 0 }, [], undefined);
    s.updateItemArrowPoints('arr', start, { x: 200, y: 0 }, [], undefined);
    s.updateItemArrowPoints('arr', start, { x: 300, y: 0 }, [], undefined, true);
    expect(store.getState().past).toHaveLength(1);
    expect(store.getState().items[0]).toMatchObject({ endPt: { x: 300, y: 0 }, arrowCurveStyle: 'rounded' });
    store.getState().undo();
    expect(store.getState().items[0]).toBe(arrow);
  });

  it.each([
    ['a new item', (s: ReturnType<typeof testStore>) => s.getState().addItem(node('c', 500, 0))],
    ['a style change', (s: ReturnType<typeof testStore>) => s.getState().updateItemStyle('b', { bg: '#111111' })],
  ])('undoes %s that follows an uncommitted live change without taking the live change back', (_, record) => {
    const store = testStore([node('a'), node('b')]);
    store.getState().setItemsPositions([{ id: 'a', x: 48, y: 0 }]);
    record(store);
    store.getState().undo();
    expect(store.getState().items[0].x).toBe(48);
    // A later gesture's commit holds its own start, not the abandoned one's.
    store.getState().setItemsPositions([{ id: 'a', x: 96, y: 0 }]);
    store.getState().setItemsPositions([{ id: 'a', x: 120, y: 0 }], true);
    store.getState().undo();
    expect(store.getState().items[0].x).toBe(48);
  });
});
