import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Item } from '../../document/types';
import { editorStore } from '../canvasStore';
import { testRoot } from '../testRoot';
import { ItemView } from './ItemView';

const root = testRoot();
afterEach(() => vi.useRealTimers());

const draw = (item: Item) => root.render(<ItemView item={item} selected={false} tool="select" editing={false} connectRole="none" />);

const element = () => root.container.querySelector<HTMLElement>('[data-id]')!;

describe('an item element follows its item', () => {
  it('takes moves, a move with a content change, and a move back to where it was first drawn', () => {
    const note: Item = { id: 'a', kind: 'sticky', x: 0, y: 0, w: 220, h: 220, text: 'first' };
    const steps: { item: Item; left: string; top: string; text: string }[] = [
      { item: { ...note, x: 48, y: 24 }, left: '48px', top: '24px', text: 'first' },
      { item: { ...note, x: 72, y: 24 }, left: '72px', top: '24px', text: 'first' },
      // The drawing last wrote (0, 0): the element must still leave (72, 24).
      { item: { ...note, text: 'second' }, left: '0px', top: '0px', text: 'second' },
      { item: { ...note, x: -24, y: 96, text: 'second' }, left: '-24px', top: '96px', text: 'second' },
    ];
    draw(note);
    for (const { item, left, top, text } of steps) {
      draw(item);
      expect([element().style.left, element().style.top, element().textContent]).toEqual([left, top, expect.stringContaining(text)]);
    }
  });

  it('hands a press the item as the store holds it, not as it was last drawn', () => {
    vi.useFakeTimers();
    const frame: Item = { id: 'f', kind: 'board', x: 0, y: 0, w: 560, h: 300, title: 'Frame' };
    const note: Item = { id: 'n', kind: 'sticky', x: 700, y: 40, w: 200, h: 200 };
    editorStore.getState().openPortableBoard({ items: [frame, note], connections: [], title: 'Board', theme: 'dark' });
    editorStore.getState().setItemsPositions([{ id: 'f', x: 480, y: 0 }], true);
    // Only the position changed: the frame's drawing, and the press handler it holds, are the first ones.
    draw(frame);
    draw(editorStore.getState().items[0]);

    const at = { clientX: 500, clientY: 20, bubbles: true, button: 0 };
    act(() => {
      element().dispatchEvent(new MouseEvent('mousedown', at));
      window.dispatchEvent(new MouseEvent('mousemove', { ...at, clientX: 548 }));
      vi.advanceTimersToNextFrame();
      window.dispatchEvent(new MouseEvent('mouseup', { ...at, clientX: 548 }));
    });
    // The note's centre lies inside the frame where it is now, so the frame carries it.
    expect(editorStore.getState().items.map(({ id, x }) => [id, x])).toEqual([
      ['f', 528],
      ['n', 744],
    ]);
  });
});
