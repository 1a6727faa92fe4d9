import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeStore } from '../fakeStore';
import { bindDotGrid } from './dotGrid';
import { gridMetrics } from './gridMath';
import { bindWorldTransform } from './worldTransform';

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe('world layer transform', () => {
  it('paints close views afresh while they move, composites far-out ones, at rest too, and writes the crisp matrix 140 ms after the last change', () => {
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
    // Far out it stays composited at rest, ready for the next pan.
    expect(world.style.willChange).toBe('transform');
    store.set({ zoom: 0.5 });
    vi.advanceTimersByTime(140);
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
  it('rewrites only the translation on a pan, and the tile on theme changes', () => {
    const layer = document.createElement('div');
    const store = fakeStore({ zoom: 1, panX: 30, panY: -30 });
    bindDotGrid(layer, store);
    expect(layer.style.transform).toBe('translate3d(6px, 18px, 0)');
    expect(layer.style.backgroundSize).toBe('24px 24px');
    expect(layer.style.left).toBe('-28px');
    expect(layer.style.transformOrigin).toBe('28px 28px');

    layer.style.backgroundSize = '1px 1px';
    store.set({ panX: 50 });
    expect(layer.style.transform).toBe('translate3d(2px, 18px, 0)');
    expect(layer.style.backgroundSize).toBe('1px 1px');

    store.set({ theme: 'light' });
    expect(layer.style.backgroundImage).toContain('rgba(0, 0, 0, 0.07)');
  });

  /** Screen x of the dot nearest the window's left edge, from the layer's transform about its origin. */
  const firstDotX = (layer: HTMLElement) => {
    const [, x, scale = '1'] = /translate3d\(([-\d.]+)px, [-\d.]+px, 0\)(?: scale\(([\d.]+)\))?/.exec(layer.style.transform)!;
    return { x: Number(x), spacing: parseFloat(layer.style.backgroundSize) * Number(scale) };
  };

  it.each([
    ['a zoom gesture within one lattice scales the drawn grid', 0.9, 0.45, false],
    ['a zoom gesture past a lattice step draws it afresh at once', 0.11, 0.1, true],
    ['a zoom gesture beyond twice the drawn zoom draws it afresh at once', 1, 2.5, true],
  ])('%s, with every dot on the lattice of the zoom shown', (_, from, to, redrawn) => {
    const layer = document.createElement('div');
    const store = fakeStore({ zoom: from, panX: 37, panY: 0 });
    bindDotGrid(layer, store);
    const drawnSize = layer.style.backgroundSize;
    store.set({ zoom: to, panX: 411 });
    expect(layer.style.backgroundSize !== drawnSize).toBe(redrawn);
    const { x, spacing } = firstDotX(layer);
    const wanted = gridMetrics(to).spacing;
    expect(spacing).toBeCloseTo(wanted, 9);
    // Dots sit at panX + k·spacing on screen.
    const k = (x - 411) / wanted;
    expect(Math.abs(k - Math.round(k))).toBeLessThan(1e-9);
  });

  it('is drawn for the exact zoom once the view rests, and at once after a jump', () => {
    const layer = document.createElement('div');
    const store = fakeStore({ zoom: 1, panX: 0, panY: 0, targetZoom: 1 });
    bindDotGrid(layer, store);
    store.set({ targetZoom: 1.5 });
    store.set({ zoom: 1.5 });
    expect(layer.style.backgroundSize).toBe('24px 24px');
    expect(layer.style.transform).toContain('scale(1.5)');
    vi.advanceTimersByTime(139);
    expect(layer.style.backgroundSize).toBe('24px 24px');
    vi.advanceTimersByTime(1);
    expect(layer.style.backgroundSize).toBe('36px 36px');
    expect(layer.style.transform).toBe('translate3d(0px, 0px, 0)');

    store.set({ zoom: 1.2, targetZoom: 1.2 });
    expect(parseFloat(layer.style.backgroundSize)).toBeCloseTo(28.8, 9);
    expect(layer.style.transform).toBe('translate3d(0px, 0px, 0)');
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
