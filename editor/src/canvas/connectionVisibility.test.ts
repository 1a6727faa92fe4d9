import { describe, expect, it } from 'vitest';
import type { Connection, Item } from '../document/types';
import { drawableConnections } from './connectionVisibility';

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
