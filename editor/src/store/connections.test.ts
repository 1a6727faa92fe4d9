import { describe, expect, it } from 'vitest';
import { link, node, testStore } from './testSupport';

describe('adding connections', () => {
  it.each([
    ['the same direction', link('again', 'a', 'b')],
    ['the other direction', link('back', 'b', 'a')],
  ])('refuses a pair already joined in %s, with no step', (_, second) => {
    const store = testStore([node('a'), node('b')], [link('ab', 'a', 'b')]);
    const before = store.getState().connections;
    store.getState().addConnection(second);
    expect(store.getState().connections).toBe(before);
    expect(store.getState().past).toHaveLength(0);
  });

  it('selects a new connection and records it', () => {
    const store = testStore([node('a'), node('b')]);
    store.getState().select(['a']);
    store.getState().addConnection(link('ab', 'a', 'b'));
    expect(store.getState()).toMatchObject({ selectedConnectionId: 'ab', pastConnections: [[]] });
  });
});

describe('dragging a connection out of a card', () => {
  it('joins the drag target with the source colour and ends the drag', () => {
    const store = testStore([node('a', 0, 0, { color: '#ef4444' }), node('b', 400, 0)]);
    const s = store.getState();
    s.startConnecting('a', 'right', 212, 100);
    s.updateConnecting(400, 100, 'b');
    store.getState().finishConnecting();
    expect(store.getState().activeConnecting).toBeNull();
    expect(store.getState().connections).toEqual([
      expect.objectContaining({ fromId: 'a', fromSide: 'right', toId: 'b', toSide: 'auto', color: '#ef4444' }),
    ]);
  });

  it('never joins a card to itself', () => {
    const store = testStore([node('a')]);
    store.getState().startConnecting('a', 'right', 0, 0);
    store.getState().finishConnecting('a');
    expect(store.getState()).toMatchObject({ connections: [], activeConnecting: null });
  });

  it('makes a connected "New Idea" node at the release point in one step', () => {
    const store = testStore([node('a', 0, 0, { color: undefined })]);
    expect(store.getState().finishConnectingWithNewNode(10, 10)).toBe('');
    store.getState().startConnecting('a', 'bottom', 100, 212);
    const id = store.getState().finishConnectingWithNewNode(300.4, 420.6);
    const created = store.getState().items[1];
    expect(created).toMatchObject({ id, kind: 'node', x: 280, y: 391, w: 220, h: 200, title: 'New Idea', color: '#b289ef' });
    expect(store.getState().connections[0]).toMatchObject({ fromId: 'a', fromSide: 'bottom', toId: id, toSide: 'auto' });
    expect(store.getState()).toMatchObject({ selectedIds: [id], activeConnecting: null });
    expect(store.getState().past).toHaveLength(1);
  });
});
