import { afterEach, describe, expect, it, vi } from 'vitest';
import { node, testStore } from './testSupport';
import { screenToWorld } from './viewMath';

afterEach(() => {
  vi.useRealTimers();
});

describe('zoom, pan and easing', () => {
  it('keeps the world point under the pointer once the easing settles', () => {
    const store = testStore();
    store.getState().panBy(40, -20);
    const before = screenToWorld(store.getState(), 300, 200);
    store.getState().zoomBy(-30, 300, 200);
    expect(store.getState().zoom).toBe(1);
    for (let frame = 0; frame < 200; frame++) store.getState().tick(16);
    const s = store.getState();
    expect(s.zoom).toBe(s.targetZoom);
    expect(s.targetZoom).toBeCloseTo(Math.exp(0.21), 10);
    const after = screenToWorld(s, 300, 200);
    expect(after.x).toBeCloseTo(before.x, 9);
    expect(after.y).toBeCloseTo(before.y, 9);
  });

  it.each([
    [-1, 1.15],
    [1, 1 / 1.15],
  ])('steps immediately by delta %i to zoom %f', (delta, zoom) => {
    const store = testStore();
    store.getState().zoomBy(delta, 600, 400, true);
    expect(store.getState().zoom).toBeCloseTo(zoom, 12);
    expect(store.getState().targetZoom).toBe(store.getState().zoom);
  });

  it.each([
    [-1, 5],
    [1, 0.02],
  ])('stops repeated zooming with delta %i at %f', (delta, limit) => {
    const store = testStore();
    for (let i = 0; i < 100; i++) store.getState().zoomBy(delta, 0, 0, true);
    expect(store.getState().zoom).toBe(limit);
  });

  it('moves about 0.44 of the remaining way in a 16 ms frame', () => {
    const store = testStore();
    store.getState().setPanTarget(100, 0);
    store.getState().tick();
    expect(store.getState().panX).toBeCloseTo(100 * (1 - Math.exp(-16 * 0.036)), 10);
    expect(store.getState().targetPanX).toBe(100);
  });
});

describe('fitting the view', () => {
  it.each([
    ['an empty board', [], { zoom: 1, panX: 0, panY: 0 }],
    ['one 200 by 150 item at the origin', [{ ...node('a'), w: 200, h: 150 }], { zoom: 1, panX: 500, panY: 325 }],
    ['items without a size (200 by 150 assumed)', [{ ...node('a'), w: undefined, h: undefined }], { zoom: 1, panX: 500, panY: 325 }],
    ['a wide board', [node('a', 0, 0, { w: 4000, h: 100 })], { zoom: 1200 / 4160, panX: 600 - 2000 * (1200 / 4160), panY: 400 - 50 * (1200 / 4160) }],
  ])('fits %s', (_, items, wanted) => {
    const store = testStore(items);
    store.getState().zoomBy(-1, 0, 0, true);
    store.getState().resetView();
    const s = store.getState();
    expect(s.zoom).toBeCloseTo(wanted.zoom, 12);
    expect(s.panX).toBeCloseTo(wanted.panX, 9);
    expect(s.panY).toBeCloseTo(wanted.panY, 9);
    expect([s.targetZoom, s.targetPanX, s.targetPanY]).toEqual([s.zoom, s.panX, s.panY]);
  });
});

describe('tools and moods', () => {
  it('returns to the resting mood of the current tool after a triggered mood', () => {
    vi.useFakeTimers();
    const store = testStore([node('a')]);
    store.getState().setTool('eraser');
    store.getState().triggerMascotMood('happy', 1000);
    store.getState().triggerMascotMood('worried', 2000);
    vi.advanceTimersByTime(1500);
    expect(store.getState().mascotMood).toBe('worried');
    vi.advanceTimersByTime(500);
    expect(store.getState().mascotMood).toBe('dizzy');
  });

  it('clears the selection and text editing for drawing and resets the shape unless kept', () => {
    const store = testStore([node('a')]);
    store.getState().setDrawShape('arrow');
    store.getState().select(['a']);
    store.getState().setEditingTextId('a');
    store.getState().setTool('draw', true);
    expect(store.getState()).toMatchObject({ tool: 'draw', drawShape: 'arrow', selectedIds: [], editingTextId: null });
    store.getState().setTool('draw');
    expect(store.getState().drawShape).toBe('pen');
  });
});
