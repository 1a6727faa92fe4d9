import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Item } from '../../document/types';
import { fakeStore } from '../fakeStore';
import { OVERVIEW_LEVEL } from '../viewport/worldTransform';
import { bindOffscreenCulling, CULLED_ATTRIBUTE } from './offscreenCulling';

// jsdom's window is 1024 × 768, so the margin is 512 px on every side.
const box = (id: string, x: number, y: number, extra: Partial<Item> = {}): Item =>
  ({ id, kind: 'sticky', x, y, w: 200, h: 200, text: '', ...extra }) as Item;

const ITEMS: Item[] = [
  box('inView', 100, 100),
  box('inMargin', 1024 + 400, 100),
  box('beyond', 1024 + 700, 100),
  // A long bar above the window: lying flat it stays out of reach, turned upright it reaches down into it.
  box('turned', 100, -820, { w: 700, h: 40, rotation: 90 }),
  box('editing', 5000, 5000),
  // A text box grows with its text, so its extent is not known; an unsized sticky is drawn 220 × 220.
  box('unsized', 5000, 100, { kind: 'text', w: undefined, h: undefined }),
  box('unsizedSticky', 5000, 100, { w: undefined, h: undefined }),
  box('above', 100, -900),
];

function mount(items: Item[]) {
  const world = document.createElement('div');
  const container = world.appendChild(document.createElement('div'));
  for (const item of items) {
    const element = document.createElement('div');
    element.dataset.id = item.id;
    container.append(element);
  }
  document.body.append(world);
  return container;
}

const culled = (container: HTMLElement) =>
  [...container.children].filter((element) => element.hasAttribute(CULLED_ATTRIBUTE)).map((element) => (element as HTMLElement).dataset.id);

let container: HTMLElement;
beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  vi.useRealTimers();
  container.parentElement!.remove();
});

describe('off-screen culling', () => {
  it('culls items beyond the margin, but never the edited item, one whose size follows its text or one that turns into reach', () => {
    container = mount(ITEMS);
    const unbind = bindOffscreenCulling(container, fakeStore({ items: ITEMS, editingTextId: 'editing' }));
    expect(culled(container)).toEqual(['beyond', 'unsizedSticky', 'above']);
    unbind();
  });

  it('keeps an item holding the focus', () => {
    container = mount(ITEMS);
    const field = document.createElement('input');
    container.children[2].append(field);
    field.focus();
    const unbind = bindOffscreenCulling(container, fakeStore({ items: ITEMS }));
    expect(culled(container)).toEqual(['editing', 'unsizedSticky', 'above']);
    unbind();
  });

  it('re-decides in the same change when the window leaves the margin, and tightens once the view rests', () => {
    container = mount(ITEMS);
    const store = fakeStore({ items: ITEMS });
    const unbind = bindOffscreenCulling(container, store);

    // Still inside the margin: nothing is re-decided until the view rests.
    store.set({ panX: -400 });
    expect(culled(container)).toEqual(['beyond', 'editing', 'unsizedSticky', 'above']);
    // Past it: the far item is shown before the frame that would show the window there.
    store.set({ panX: -900 });
    expect(culled(container)).toEqual(['inView', 'editing', 'unsizedSticky', 'above']);
    // Zooming in keeps what was shown until the view rests.
    store.set({ zoom: 2 });
    expect(culled(container)).toEqual(['inView', 'editing', 'unsizedSticky', 'above']);
    vi.advanceTimersByTime(200);
    expect(culled(container)).toEqual(['inMargin', 'beyond', 'turned', 'editing', 'unsizedSticky', 'above']);
    unbind();
  });

  it('decides on items that arrive or move on the next frame', async () => {
    container = mount(ITEMS.slice(0, 1));
    const store = fakeStore({ items: ITEMS.slice(0, 1) });
    const unbind = bindOffscreenCulling(container, store);
    const late = document.createElement('div');
    late.dataset.id = 'beyond';
    container.append(late);
    store.set({ items: [ITEMS[0], ITEMS[2]] });
    await Promise.resolve();
    vi.advanceTimersToNextFrame();
    expect(culled(container)).toEqual(['beyond']);

    store.set({ items: [ITEMS[0], { ...ITEMS[2], x: 300 }] });
    vi.advanceTimersToNextFrame();
    expect(culled(container)).toEqual([]);
    unbind();
  });

  it('brings no element back on the way far out, renders none there, and brings back those near the window on the way in', async () => {
    container = mount(ITEMS);
    const store = fakeStore({ items: ITEMS, editingTextId: 'editing' });
    const unbind = bindOffscreenCulling(container, store);
    const world = container.parentElement!;
    // Zooming out past the far-out level: the window now covers the far items, but they stay out.
    store.set({ zoom: 0.1 });
    expect(culled(container)).toEqual(['beyond', 'unsizedSticky', 'above']);
    // At rest the overview bitmap takes over and every element leaves rendering but the edited one.
    world.classList.add(OVERVIEW_LEVEL.className);
    await Promise.resolve();
    expect(culled(container)).toEqual(['inView', 'inMargin', 'beyond', 'turned', 'unsized', 'unsizedSticky', 'above']);
    store.set({ panX: -5000 });
    expect(culled(container)).toHaveLength(7);
    store.set({ zoom: 1, panX: 0 });
    world.classList.remove(OVERVIEW_LEVEL.className);
    await Promise.resolve();
    expect(culled(container)).toEqual(['beyond', 'unsizedSticky', 'above']);
    unbind();
  });
});
