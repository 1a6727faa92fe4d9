import { describe, expect, it } from 'vitest';
// The view arithmetic lives with the store; these cases pin the behaviour the canvas relies on.
import type { Item } from '../../document/types';
import type { ViewFields as ViewWithTargets } from '../../store/types';
import { easeStep as easeView, fitView, isUnsettled, screenToWorld, zoomStep } from '../../store/viewMath';

const zoomAbout = (view: ViewWithTargets, delta: number, cx: number, cy: number, immediate = false) => zoomStep(view, delta, cx, cy, immediate);
/** The scale one request applies, read off a step from zoom 1. */
const zoomFactor = (delta: number, immediate: boolean) => zoomStep(rest(), delta, 0, 0, immediate).targetZoom;
const box = (x: number, y: number, w?: number, h?: number): Item => ({ id: `${x},${y}`, kind: 'node', x, y, w, h });

const rest = (zoom = 1, panX = 0, panY = 0): ViewWithTargets => ({
  zoom,
  panX,
  panY,
  targetZoom: zoom,
  targetPanX: panX,
  targetPanY: panY,
});

function settle(view: ViewWithTargets): ViewWithTargets {
  let frames = 0;
  while (isUnsettled(view)) {
    view = easeView(view, 16);
    if (++frames > 500) throw new Error('easing never settled');
  }
  return view;
}

describe('zoom step', () => {
  it.each([
    [-1, false, 1.15],
    [1, false, 1 / 1.15],
    [-100, true, 1.15],
    [7, true, 1 / 1.15],
    [-30, false, Math.exp(0.21)],
    [400, false, Math.exp(-0.35)],
    [-400, false, Math.exp(0.35)],
  ])('delta %f (immediate %s) scales by %f', (delta, immediate, factor) => {
    expect(zoomFactor(delta, immediate)).toBeCloseTo(factor, 12);
  });

  it('an immediate step moves current and target together', () => {
    const next = zoomAbout(rest(), -1, 600, 400, true);
    expect(next.zoom).toBeCloseTo(1.15, 12);
    expect(next.targetZoom).toBe(next.zoom);
    expect(next.panX).toBe(next.targetPanX);
    expect(Math.round(zoomAbout(rest(), 1, 600, 400, true).zoom * 100)).toBe(87);
  });

  it('keeps the world point under the pointer once the easing settles', () => {
    let view = rest(0.8, 37, -12);
    const before = screenToWorld(view, 310, 222);
    for (const delta of [-120, -120, -60, 40]) view = zoomAbout(view, delta, 310, 222);
    expect(view.zoom).toBe(0.8);
    view = settle(view);
    const after = screenToWorld(view, 310, 222);
    expect(after.x).toBeCloseTo(before.x, 6);
    expect(after.y).toBeCloseTo(before.y, 6);
  });

  it('stops at 5 and at 0.02', () => {
    let inView = rest();
    let outView = rest();
    for (let i = 0; i < 80; i++) {
      inView = zoomAbout(inView, -1, 0, 0, true);
      outView = zoomAbout(outView, 1, 0, 0, true);
    }
    expect(inView.zoom).toBe(5);
    expect(outView.zoom).toBe(0.02);
  });
});

describe('easing', () => {
  it('covers about 0.44 of the remaining way in a 16 ms frame', () => {
    const next = easeView({ ...rest(), targetPanX: 100 }, 16);
    expect(next.panX).toBeCloseTo(100 * (1 - Math.exp(-16 * 0.036)), 10);
    expect(next.panX / 100).toBeCloseTo(0.44, 2);
  });

  it('clamps the frame time to 1..64 ms', () => {
    const start = { ...rest(), targetPanX: 100 };
    expect(easeView(start, 500).panX).toBe(easeView(start, 64).panX);
    expect(easeView(start, 0).panX).toBe(easeView(start, 1).panX);
  });

  it('snaps exactly onto the targets when close, and returns the same view when already there', () => {
    const near = { ...rest(), targetZoom: 1.0004, targetPanX: 0.05, targetPanY: -0.08 };
    const snapped = easeView(near, 16);
    expect([snapped.zoom, snapped.panX, snapped.panY]).toEqual([1.0004, 0.05, -0.08]);
    expect(isUnsettled(snapped)).toBe(false);
    const still = rest(2, 3, 4);
    expect(easeView(still, 16)).toEqual(still);
  });

  it('counts any leftover difference as unsettled', () => {
    expect(isUnsettled({ ...rest(), targetPanY: 1e-9 })).toBe(true);
    expect(isUnsettled(rest(3, 1, 1))).toBe(false);
  });
});

describe('fit', () => {
  it('gives the identity view for an empty board', () => {
    expect(fitView([], { width: 1000, height: 700 })).toMatchObject({ zoom: 1, panX: 0, panY: 0 });
  });

  it('centres one default-sized item at 100 % in a 1200 × 800 window', () => {
    const fitted = fitView([box(0, 0, 200, 150)], { width: 1200, height: 800 });
    expect(fitted).toEqual({ zoom: 1, panX: 500, panY: 325, targetZoom: 1, targetPanX: 500, targetPanY: 325 });
    // Unsized items count as 200 × 150 and a missing window counts as 1200 × 800.
    expect(fitView([box(0, 0)], null)).toEqual(fitted);
  });

  it('shrinks to show a wide spread with margins, never below 0.1', () => {
    const view = fitView([box(-1000, 0, 100, 100), box(1900, 400, 100, 100)], { width: 1200, height: 800 });
    expect(view.zoom).toBeCloseTo(1200 / 3160, 10);
    const centre = screenToWorld(view, 600, 400);
    expect(centre.x).toBeCloseTo(500, 8);
    expect(centre.y).toBeCloseTo(250, 8);
    expect(fitView([box(0, 0, 100000, 10)], { width: 1200, height: 800 }).zoom).toBe(0.1);
  });
});
