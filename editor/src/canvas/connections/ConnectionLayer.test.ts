import { act, createElement, Profiler } from 'react';
import { describe, expect, it } from 'vitest';
import { editorStore } from '../canvasStore';
import { testRoot } from '../testRoot';
import { ConnectionLayer } from './ConnectionLayer';

const root = testRoot();

describe('connection layer rendering', () => {
  it('draws only once there is a connection, follows item moves and ignores pan and zoom', () => {
    let renders = 0;
    root.render(createElement(Profiler, { id: 'connections', onRender: () => renders++ }, createElement(ConnectionLayer)));
    const store = editorStore.getState();
    act(() => {
      store.addItem({ id: 'a', kind: 'sticky', x: 0, y: 0, w: 220, h: 220 });
      store.addItem({ id: 'b', kind: 'sticky', x: 400, y: 0, w: 220, h: 220 });
    });
    expect(root.container.querySelector('svg')).toBeNull();

    act(() => store.addConnection({ id: 'c', fromId: 'a', toId: 'b', fromSide: 'auto', toSide: 'auto', color: '#ef4444' }));
    const line = () => root.container.querySelector('.connection__line')!.getAttribute('d');
    expect(line()).toMatch(/^M 220 110 C .* 400 110$/);

    const before = renders;
    act(() => {
      store.panBy(120, -40);
      store.zoomBy(1, 300, 200, true);
      store.tick(16);
    });
    expect(editorStore.getState().panX).not.toBe(0);
    expect(renders).toBe(before);

    act(() => store.setItemsPositions([{ id: 'b', x: 0, y: 500 }], true));
    expect(renders).toBeGreaterThan(before);
    expect(line()).toMatch(/^M 110 220 C .* 110 500$/);
  });
});
