import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeStore } from '../fakeStore';
import { bindDotGrid } from './dotGrid';
import { bindWorldTransform } from './worldTransform';

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe('world layer transform', () => {
  it('paints close views afresh while they move, composites far-out ones, and writes the crisp matrix 140 ms after the last change', () => {
    const world = document.createElement('div');
    const store = fakeStore({ zoom: 2, panX: 10, panY: 20 });
    const unbind = bindWorldTransform(world, store);
    expect(world.style.transform).toBe('matrix(2, 0, 0, 2, 10, 20)');

    store.set({ panX: 15 });
    expect(world.style.transform).toBe('matrix(2, 0, 0, 2, 15, 20)');
    expect(world.style.willChange).toBe('auto');
    vi.advanceTimersByTime(100);
    store.set({ zoom: 0.05 });
    vi.advanceTimersByTime(139);
    // The far-out detail level arrives only at rest: the gesture keeps the form it started with.
    expect(world.style.transform).toBe('matrix(0.05, 0, 0, 0.05, 15, 20)');
    vi.advanceTimersByTime(1);
    expect([...world.classList]).toEqual(['lod-tiny', 'lod-small']);

    store.set({ panY: 30 });
    expect(world.style.transform).toBe('translate3d(15px, 30px, 0) scale(0.05)');
    expect(world.style.willChange).toBe('transform');
    vi.advanceTimersByTime(140);
    expect(world.style.transform).toBe('matrix(0.05, 0, 0, 0.05, 15, 30)');
    expect(world.style.willChange).toBe('auto');
    unbind();
  });

  it.each([
    [{ zoom: NaN, panX: Infinity, panY: 3 }, 'matrix(1, 0, 0, 1, 0, 3)'],
    [{ zoom: 0.01, panX: 4, panY: NaN }, 'matrix(1, 0, 0, 1, 4, 0)'],
    [{ zoom: -3, panX: 1, panY: 2 }, 'matrix(1, 0, 0, 1, 1, 2)'],
  ])('substitutes unusable values %o', (view, expected) => {
    const world = document.createElement('div');
    bindWorldTransform(world, fakeStore(view))();
    expect(world.style.transform).toBe(expected);
  });
});

describe('dot grid layer', () => {
  it('rewrites only the translation on a pan, and the tile on zoom or theme changes', () => {
    const layer = document.createElement('div');
    const store = fakeStore({ zoom: 1, panX: 30, panY: -30 });
    bindDotGrid(layer, store);
    expect(layer.style.transform).toBe('translate3d(6px, 18px, 0)');
    expect(layer.style.backgroundSize).toBe('24px 24px');
    expect(layer.style.inset).toBe('-28px');

    layer.style.backgroundSize = '1px 1px';
    store.set({ panX: 50 });
    expect(layer.style.transform).toBe('translate3d(2px, 18px, 0)');
    expect(layer.style.backgroundSize).toBe('1px 1px');

    store.set({ theme: 'light' });
    expect(layer.style.backgroundImage).toContain('rgba(0, 0, 0, 0.07)');
    store.set({ zoom: 0.5 });
    expect(layer.style.backgroundSize).toBe('12px 12px');
    expect(layer.style.transform).toBe('translate3d(2px, 6px, 0)');
  });

  it('moves with a plain translation while the world is painted afresh, and as a kept composited layer with it', () => {
    const layer = document.createElement('div');
    const store = fakeStore({ zoom: 1, panX: 30, panY: -30 });
    let asTexture = false;
    bindDotGrid(layer, store, () => asTexture);
    expect(layer.style.transform).toBe('translate(6px, 18px)');
    expect(layer.style.willChange).toBe('auto');
    asTexture = true;
    store.set({ panX: 50 });
    expect(layer.style.transform).toBe('translate3d(2px, 18px, 0)');
    // Composited, it keeps its raster across offsets instead of being redrawn at each new fraction.
    expect(layer.style.willChange).toBe('transform');
    asTexture = false;
    store.set({ panX: 60 });
    expect(layer.style.willChange).toBe('auto');
  });
});
