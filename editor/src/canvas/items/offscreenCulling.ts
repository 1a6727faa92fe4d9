// Items far outside the window are taken out of rendering through an attribute React does not own, so
// pan and zoom still re-render no component. WebKit's software renderer repaints the window on every
// frame of a pan and walks every rendered item while doing so; with a large board that walk, not the
// few items in view, set the frame time. Items within a margin of the window stay rendered, and the
// margin is only re-decided when the window leaves it or the view comes to rest. Far out, where the
// overview bitmap stands in for them, no item element is rendered; on the way there (the bitmap takes
// over when the view rests) no element is brought back, as laying out thousands of them for the few
// frames until then would stall the view.

import { visualBounds } from '../../document/itemBounds';
import type { Item } from '../../document/types';
import { findItem } from '../../store/itemIndex';
import type { EditorStore } from '../../store/types';
import type { StoreLike } from '../canvasStore';
import { safeZoom } from '../viewport/safeView';
import { OVERVIEW_LEVEL } from '../viewport/worldTransform';

export interface WorldRect {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

export const CULLED_ATTRIBUTE = 'data-culled';
/** The margin around the window, as a share of its larger side. */
const MARGIN_SHARE = 0.5;
const REST_AFTER_MS = 200;
const EVERYWHERE: WorldRect = { left: -Infinity, top: -Infinity, right: Infinity, bottom: Infinity };

/** The world rectangle shown in a window of `width` × `height` px, widened by `margin` px on every side. */
export function windowInWorld(view: Pick<EditorStore, 'zoom' | 'panX' | 'panY'>, width: number, height: number, margin: number): WorldRect {
  return {
    left: (-margin - view.panX) / view.zoom,
    top: (-margin - view.panY) / view.zoom,
    right: (width + margin - view.panX) / view.zoom,
    bottom: (height + margin - view.panY) / view.zoom,
  };
}

/** Whether any part of the item, turned by its rotation and with its bleed, may reach `area`. */
export function reaches(item: Item, area: WorldRect): boolean {
  const bounds = visualBounds(item);
  // An item whose box grows with its content has no extent known here, so it always may.
  if (!bounds) return true;
  return bounds.right >= area.left && bounds.left <= area.right && bounds.bottom >= area.top && bounds.top <= area.bottom;
}

function contains(outer: WorldRect, inner: WorldRect): boolean {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

/** Keeps the item elements under `container` culled to the window; returns the unbinding function. */
export function bindOffscreenCulling(container: HTMLElement, store: StoreLike): () => void {
  let covered: WorldRect | null = null;
  let frame = 0;
  let restTimer: number | undefined;

  const refresh = () => {
    const state = store.getState();
    const width = window.innerWidth;
    const height = window.innerHeight;
    const overview = container.parentElement?.classList.contains(OVERVIEW_LEVEL.className) ?? false;
    const farOut = safeZoom(state.zoom) < OVERVIEW_LEVEL.below;
    covered = overview ? EVERYWHERE : windowInWorld(state, width, height, MARGIN_SHARE * Math.max(width, height));
    const focused = document.activeElement;
    for (const element of container.children) {
      const id = (element as HTMLElement).dataset.id;
      const item = id === undefined ? undefined : findItem(state.items, id);
      if (!item) continue;
      const shown = !element.hasAttribute(CULLED_ATTRIBUTE);
      // Taking an element out of rendering would end the typing that goes on inside it.
      const held = id === state.editingTextId || element.contains(focused);
      const keep = held || (!overview && (shown || !farOut) && reaches(item, covered));
      if (keep !== shown) element.toggleAttribute(CULLED_ATTRIBUTE, !keep);
    }
  };
  const refreshNextFrame = () => {
    cancelAnimationFrame(frame);
    frame = requestAnimationFrame(refresh);
  };

  refresh();
  // Items arrive and move through React; look again once it has written them.
  const observer = new MutationObserver(refreshNextFrame);
  observer.observe(container, { childList: true });
  // Entering or leaving the far-out level, in the same frame as the bitmap's class change.
  const levelObserver = new MutationObserver(refresh);
  if (container.parentElement) levelObserver.observe(container.parentElement, { attributes: true, attributeFilter: ['class'] });
  const unsubscribe = store.subscribe((state, previous) => {
    if (state.items !== previous.items || state.editingTextId !== previous.editingTextId) refreshNextFrame();
    if (state.zoom === previous.zoom && state.panX === previous.panX && state.panY === previous.panY) return;
    // Within the same task as the transform write, so no frame shows the window past the margin.
    if (!covered || !contains(covered, windowInWorld(state, window.innerWidth, window.innerHeight, 0))) refresh();
    window.clearTimeout(restTimer);
    restTimer = window.setTimeout(refresh, REST_AFTER_MS);
  });
  const onResize = () => refresh();
  window.addEventListener('resize', onResize);
  return () => {
    unsubscribe();
    observer.disconnect();
    levelObserver.disconnect();
    cancelAnimationFrame(frame);
    window.clearTimeout(restTimer);
    window.removeEventListener('resize', onResize);
  };
}
