import { describe, expect, it } from 'vitest';
import type { Connection, Item } from '../document/types';
import { connectionsNear, drawableConnections } from './connectionVisibility';

const item = (id: string, hidden?: boolean): Item => ({ id, kind: 'node', x: 0, y: 0, hidden });
const link = (id: string, fromId: string, toId: string): Connection => ({ id, fromId, toId, fromSide: 'auto', toSide: 'auto', color: '#b289ef' });

describe('drawable connections', () => {
  it('drops connections touching a hidden or missing item and keeps the rest in order', () => {
    const items = [item('a'), item('b', true), item('c')];
    const connections = [link('1', 'a', 'b'), link('2', 'c', 'a'), link('3', 'a', 'gone'), link('4', 'b', 'c'), link('5', 'a', 'c')];
    expect(drawableConnections(items, connections).map((c) => c.id)).toEqual(['2', '5']);
    expect(drawableConnections([item('a'), item('b')], connections).map((c) => c.id)).toEqual(['1']);
  });
});

describe('connections near an area', () => {
  const sticky = (id: string, x: number, y: number): Item => ({ id, kind: 'sticky', x, y, w: 200, h: 200 });
  // The area is the square (0, 0)–(1000, 1000).
  const items = [
    sticky('in', 100, 100),
    sticky('west', -5000, 400),
    sticky('east', 5000, 400),
    sticky('far', 9000, 9000),
    sticky('farther', 9500, 9000),
  ];
  const area = { left: 0, top: 0, right: 1000, bottom: 1000 };
  it.each([
    ['one end inside', link('1', 'in', 'far'), true],
    ['both ends outside, the curve across it', link('2', 'west', 'east'), true],
    ['everything far away', link('3', 'far', 'farther'), false],
  ])('%s: drawn %s', (_, connection, drawn) => {
    expect(connectionsNear(items, [connection], area, null)).toEqual(drawn ? [connection] : []);
  });
  it('keeps the connection asked for wherever it is', () => {
    const far = link('3', 'far', 'farther');
    expect(connectionsNear(items, [far], area, '3')).toEqual([far]);
  });
});
