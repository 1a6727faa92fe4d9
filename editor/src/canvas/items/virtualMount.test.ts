import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Item } from '../../document/types';
import type { EditorStore } from '../../store/types';
import { fakeStore } from '../fakeStore';
import { windowArea } from './mountPlan';
import { createVirtualMount, viewOf } from './virtualMount';

// jsdom's window is 1024 × 768, so the margin is 1024 px on every side.
const box = (id: string, x: number, y: number, extra: Partial<Item> = {}): Item => ({ id, kind: 'sticky', x, y, w: 200, h: 200, ...extra });

const ITEMS: Item[] = [
  box('inView', 100, 100),
  box('inMargin', 1624, 100),
  box('beyond', 2200, 100),
  box('editing', 5000, 5000),
  box('selected', 9000, 0),
  box('hidden', 100, 300, { hidden: true }),
];
const AT_REST = {
  zoom: 1,
  targetZoom: 1,
  panX: 0,
  panY: 0,
  targetPanX: 0,
  targetPanY: 0,
  selectedIds: [],
  editingTextId: null,
  activeConnecting: null,
};

let container: HTMLElement;
let unbind: () => void;
beforeEach(() => {
  vi.useFakeTimers();
  container = document.body.appendChild(document.createElement('div'));
});
afterEach(() => {
  unbind();
  container.remove();
  vi.useRealTimers();
});

/** A pace that mounts `slice` items a frame and keeps what it is told. */
function fixedPace(slice = 40) {
  return {
    slice,
    sliceSize() {
      return this.slice;
    },
    record: vi.fn(),
  };
}

function start(state: Partial<EditorStore>, pace = fixedPace()) {
  const store = fakeStore({ ...AT_REST, ...state });
  const mount = createVirtualMount(store, pace);
  unbind = mount.bind(container);
  const mounted = () => [...mount.getSnapshot()].sort();
  return { store, mount, mounted };
}

describe('virtual mounting', () => {
  it('mounts the items within the margin and those being edited or selected, never hidden ones', () => {
    const { mounted } = start({ items: ITEMS, editingTextId: 'editing:title', selectedIds: ['selected', 'hidden'] });
    // The first picture holds only what the window shows; the rest follows on the next frame.
    expect(mounted()).toEqual(['inView']);
    vi.advanceTimersToNextFrame();
    expect(mounted()).toEqual(['editing', 'inMargin', 'inView', 'selected']);
  });

  it('mounts what the window shows first, the margin over the following frames as the pace says, and then covers the window', async () => {
    // 300 items in the window, 300 more to its right within the margin.
    const items = Array.from({ length: 600 }, (_, i) =>
      box(`b${i}`, (i % 30) * 34 + (i >= 300 ? 1100 : 0), Math.floor((i % 300) / 30) * 70, { w: 30, h: 30 }),
    );
    const pace = fixedPace();
    const { store, mount, mounted } = start({ items }, pace);
    const shown = windowArea(viewOf(store.getState()));
    // The window's 300, and the first column of the margin, whose shadows reach into the window.
    expect(mounted()).toHaveLength(310);
    expect(items.slice(0, 300).every((item) => mount.getSnapshot().has(item.id))).toBe(true);
    expect(mount.covers(shown)).toBe(true);
    expect(container.hasAttribute('data-mounting')).toBe(true);
    vi.advanceTimersToNextFrame();
    expect(mounted()).toHaveLength(350);
    // Each slice mounted in a frame is timed for the pace, the first picture is not.
    await Promise.resolve();
    expect(pace.record.mock.calls).toEqual([[40, expect.any(Number)]]);
    pace.slice = 25;
    vi.advanceTimersToNextFrame();
    expect(mounted()).toHaveLength(375);
    for (let frame = 0; frame < 9; frame++) vi.advanceTimersToNextFrame();
    expect(mounted()).toHaveLength(600);
    expect(container.hasAttribute('data-mounting')).toBe(false);
  });

  it('changes nothing while the zoom moves, not even what was waiting, and re-decides once it has rested', () => {
    const { store, mount, mounted } = start({ items: ITEMS });
    // 'inMargin' waits for the next frame when the gesture begins.
    const before = mounted();
    expect(before).toEqual(['inView']);
    // Easing out towards 30 %: the window now reaches 'beyond', but nothing mounts mid-gesture.
    store.set({ zoom: 0.6, targetZoom: 0.3 });
    store.set({ zoom: 0.3, panX: -10 });
    vi.advanceTimersByTime(150);
    expect(mounted()).toEqual(before);
    expect(mount.covers(windowArea(viewOf(store.getState())))).toBe(false);
    vi.advanceTimersByTime(100);
    expect(mounted()).toContain('beyond');
  });

  it('unmounts all but the held items far out, a slice a frame, and leaves the window to the overview', () => {
    const many = Array.from({ length: 700 }, (_, i) => box(`m${i}`, (i % 35) * 28, Math.floor(i / 35) * 38, { w: 20, h: 20 }));
    const { store, mount, mounted } = start({ items: [...many, ...ITEMS], selectedIds: ['selected'] });
    while (container.hasAttribute('data-mounting')) vi.advanceTimersToNextFrame();
    const before = mounted().length;
    // A jump (fit, a board switch) is no gesture: the decision follows at once.
    store.set({ zoom: 0.05, targetZoom: 0.05 });
    expect(mounted().length).toBe(before - 300);
    vi.advanceTimersToNextFrame();
    vi.advanceTimersToNextFrame();
    expect(mounted()).toEqual(['selected']);
    expect(mount.covers(windowArea(viewOf(store.getState())))).toBe(false);
  });

  it('re-centres the margin once a pan has used up half of it', () => {
    const { store, mounted } = start({ items: ITEMS });
    // 500 px is within half the margin: nothing changes.
    store.set({ panX: -500, targetPanX: -500 });
    expect(mounted()).not.toContain('beyond');
    store.set({ panX: -1200, targetPanX: -1200 });
    expect(mounted()).toEqual(['beyond', 'inMargin', 'inView']);
    store.set({ panX: -3300, targetPanX: -3300 });
    expect(mounted()).toEqual(['beyond']);
  });

  it('reports the area it keeps drawn, at every zoom, and moves it only with the plan', () => {
    const { store, mount } = start({ items: ITEMS });
    const changes = vi.fn();
    mount.subscribeReach(changes);
    expect(mount.getReach()).toEqual({ left: -1024, top: -1024, right: 2048, bottom: 1792 });
    store.set({ panX: -500, targetPanX: -500 });
    expect(changes).not.toHaveBeenCalled();
    // Far out, where no element is mounted, a pan of half the margin still moves the area.
    store.set({ zoom: 0.05, targetZoom: 0.05 });
    expect(mount.getReach()).toEqual(windowArea(viewOf(store.getState()), 1024));
    store.set({ panX: -1100, targetPanX: -1100 });
    expect(mount.getReach()).toEqual(windowArea(viewOf(store.getState()), 1024));
    expect(changes).toHaveBeenCalledTimes(2);
  });
});
