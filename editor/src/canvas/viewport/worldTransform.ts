// Writes the view onto the world layer by direct style writes, so pan and zoom re-render nothing.
// While the view moves over the overview alone (far out, or no item elements mounted) the layer is
// a composited, scaled texture, and a pan only moves it. Over item elements it is painted afresh
// each frame instead: with text on the items' opaque backgrounds, Chromium splits a composited
// world into a layer per item to keep their text subpixel-smoothed, and re-layering hundreds of
// layers cost more per frame (about 40 ms at 300 items) than painting the window (about 12 ms).
// At rest it is a plain matrix, so text and vectors are rasterised sharply; far out it stays
// composited. The level-of-detail class changes at rest too.

import type { EditorStore } from '../../store/types';
import type { StoreLike } from '../canvasStore';
import { safePan, safeZoom } from './safeView';

/** How long after the view's last change it counts as at rest, and is drawn sharp. */
export const CRISP_AFTER_MS = 140;

/** Zoom thresholds below which items are too small for shadows, and then for any text. */
export const DETAIL_LEVELS = [
  { below: 0.12, className: 'lod-tiny' },
  { below: 0.3, className: 'lod-small' },
] as const;

/** The far-out level, where the overview bitmap stands in for the item elements. */
export const OVERVIEW_LEVEL = DETAIL_LEVELS[0];

export function detailClasses(zoom: number): string[] {
  return DETAIL_LEVELS.filter((level) => zoom < level.below).map((level) => level.className);
}

function applyDetail(world: HTMLElement, zoom: number): void {
  const wanted = detailClasses(zoom);
  for (const { className } of DETAIL_LEVELS) world.classList.toggle(className, wanted.includes(className));
}

/** Whether the world moves as one composited texture (see above) rather than being painted afresh. */
export function movesAsTexture(world: HTMLElement, holdsElements: boolean): boolean {
  return world.classList.contains(OVERVIEW_LEVEL.className) || !holdsElements;
}

/** `holdsElements` tells whether item elements are mounted in the world layer. */
export function bindWorldTransform(world: HTMLElement, store: StoreLike, holdsElements: () => boolean = () => true): () => void {
  let timer: number | undefined;

  const writeCrisp = () => {
    timer = undefined;
    const { zoom, panX, panY } = store.getState();
    const z = safeZoom(zoom);
    world.style.transform = `matrix(${z}, 0, 0, ${z}, ${safePan(panX)}, ${safePan(panY)})`;
    applyDetail(world, z);
    // Far out only the overview's pictures show, which lose nothing as a texture: the layer stays
    // composited at rest, so the next pan starts without rasterising it afresh.
    world.style.willChange = world.classList.contains(OVERVIEW_LEVEL.className) ? 'transform' : 'auto';
  };
  const writeMoving = (state: EditorStore) => {
    const z = safeZoom(state.zoom);
    if (movesAsTexture(world, holdsElements())) {
      world.style.willChange = 'transform';
      world.style.transform = `translate3d(${safePan(state.panX)}px, ${safePan(state.panY)}px, 0) scale(${z})`;
    } else {
      world.style.willChange = 'auto';
      world.style.transform = `matrix(${z}, 0, 0, ${z}, ${safePan(state.panX)}, ${safePan(state.panY)})`;
    }
    window.clearTimeout(timer);
    timer = window.setTimeout(writeCrisp, CRISP_AFTER_MS);
  };

  world.style.transformOrigin = '0 0';
  writeCrisp();
  const unsubscribe = store.subscribe((state, previous) => {
    if (state.zoom !== previous.zoom || state.panX !== previous.panX || state.panY !== previous.panY) writeMoving(state);
  });
  return () => {
    unsubscribe();
    window.clearTimeout(timer);
  };
}
