// Keeps the set of mounted items in step with the view (see mountPlan.ts). Items that come into the
// margin mount over the following frames, those the window shows first, a slice sized by time each
// frame (see mountPace.ts); items that leave it unmount the same way. While the zoom changes nothing
// mounts or unmounts: the elements at hand and the overview under them carry the picture until the
// zoom has rested, so a zoom gesture never swaps thousands of elements in or out. Items being edited,
// focused, dragged, connected or selected stay mounted wherever they are. The overview reads `covers`
// to know where elements are missing.

import type { Item } from '../../document/types';
import { findItem, positionOf } from '../../store/itemIndex';
import type { EditorStore } from '../../store/types';
import type { StoreLike } from '../canvasStore';
import { safePan, safeZoom } from '../viewport/safeView';
import { boardIndex } from './boardIndex';
import { createMountPace, type MountPace } from './mountPace';
import { arrivalOrder, MARGIN_SHARE, mountTarget, windowArea, type ViewBox } from './mountPlan';
import { containsRect, itemReach, overlaps } from './spatialIndex';
import type { Rect } from '../../document/itemBounds';

const UNMOUNT_SLICE = 300;
/** The zoom counts as at rest this long after its last change. */
const ZOOM_REST_MS = 200;
/** A selection this large stays mounted only where it already is. */
const HELD_SELECTION = 500;
/** Marks the items container while items wait to mount or unmount. */
export const MOUNTING_ATTRIBUTE = 'data-mounting';

export interface VirtualMount {
  subscribe(listener: () => void): () => void;
  /** Ids of the mounted items. */
  getSnapshot(): ReadonlySet<string>;
  /** Whether every shown item that reaches `area` is mounted. */
  covers(area: Rect): boolean;
  /**
   * The world area drawn for the current plan: the window widened by the margin, at every zoom.
   * Layers that draw from the document (connections) leave out what lies beyond it. Replaced only
   * when the plan moves it; null before the first plan.
   */
  getReach(): Rect | null;
  subscribeReach(listener: () => void): () => void;
  onCoverageChange(listener: () => void): () => void;
  /** Starts following the store; the container gets the mounting mark. Returns the unbinding function. */
  bind(container: HTMLElement): () => void;
}

export function viewOf(state: Pick<EditorStore, 'zoom' | 'panX' | 'panY'>): ViewBox {
  return { zoom: safeZoom(state.zoom), panX: safePan(state.panX), panY: safePan(state.panY), width: window.innerWidth, height: window.innerHeight };
}

/** The items in `ids` (that exist and are shown), in drawing order. */
export function mountedItems(items: readonly Item[], ids: ReadonlySet<string>): Item[] {
  const positions: number[] = [];
  for (const id of ids) {
    const position = positionOf(items, id);
    if (position >= 0 && !items[position].hidden) positions.push(position);
  }
  return positions.sort((a, b) => a - b).map((position) => items[position]);
}

function intersect(a: Rect, b: Rect): Rect {
  return { left: Math.max(a.left, b.left), top: Math.max(a.top, b.top), right: Math.min(a.right, b.right), bottom: Math.min(a.bottom, b.bottom) };
}

function sameRect(a: Rect, b: Rect): boolean {
  return a.left === b.left && a.top === b.top && a.right === b.right && a.bottom === b.bottom;
}

function shrink(area: Rect, by: number): Rect {
  return { left: area.left + by, top: area.top + by, right: area.right - by, bottom: area.bottom - by };
}

function heldIds(state: EditorStore, mounted: ReadonlySet<string>, container: HTMLElement | null): string[] {
  const held: string[] = [];
  if (state.editingTextId) held.push(state.editingTextId.replace(/:title$/, ''));
  if (state.activeConnecting) {
    held.push(state.activeConnecting.fromId);
    if (state.activeConnecting.targetId) held.push(state.activeConnecting.targetId);
  }
  const selection = state.selectedIds;
  held.push(...(selection.length <= HELD_SELECTION ? selection : selection.filter((id) => mounted.has(id))));
  // Unmounting the element that holds the focus would end whatever typing goes on in it.
  const focused = document.activeElement;
  const owner = focused && container?.contains(focused) ? focused.closest<HTMLElement>('[data-id]') : null;
  if (owner?.dataset.id) held.push(owner.dataset.id);
  return held;
}

export function createVirtualMount(store: StoreLike, pace: MountPace = createMountPace()): VirtualMount {
  let mounted: ReadonlySet<string> = new Set();
  let arrivals: string[] = [];
  let departures: string[] = [];
  /** Every shown item reaching this area is mounted; null: nowhere is known to be. */
  let covered: Rect | null = null;
  let planned: { view: ViewBox; area: Rect | null; reach: Rect; margin: number } | null = null;
  let reach: Rect | null = null;
  /** Arrivals the planned window shows, still waiting. */
  let shownWaiting = 0;
  let frame = 0;
  let zoomMovedAt = -Infinity;
  let restTimer: number | undefined;
  let container: HTMLElement | null = null;
  const listeners = new Set<() => void>();
  const coverageListeners = new Set<() => void>();
  const reachListeners = new Set<() => void>();

  const publish = () => listeners.forEach((listener) => listener());
  const setCovered = (next: Rect | null) => {
    if (next === covered) return;
    covered = next;
    coverageListeners.forEach((listener) => listener());
  };

  const zoomResting = (state: EditorStore) => state.zoom === state.targetZoom && performance.now() - zoomMovedAt >= ZOOM_REST_MS;
  /**
   * Times a slice mounted in a frame of its own: the renders it causes run in a microtask queued
   * before this one, and reading the layout makes the style and layout passes happen now.
   */
  const timeSlice = (count: number, started: number) =>
    queueMicrotask(() => {
      container?.getBoundingClientRect();
      pace.record(count, performance.now() - started);
    });
  // While the zoom moves, waiting items stay waiting: the plan is made again once it rests.
  const step = (limit: number, timed = false) => {
    frame = 0;
    const adding = arrivals.splice(0, limit);
    const removing = departures.splice(0, UNMOUNT_SLICE);
    if (adding.length > 0 || removing.length > 0) {
      const next = new Set(mounted);
      for (const id of adding) next.add(id);
      for (const id of removing) next.delete(id);
      mounted = next;
      const started = performance.now();
      publish();
      if (timed && adding.length > 0) timeSlice(adding.length, started);
    }
    if (planned) {
      shownWaiting -= adding.length;
      if (arrivals.length === 0) setCovered(planned.area);
      else if (shownWaiting <= 0 && !(covered && containsRect(covered, windowArea(planned.view)))) setCovered(windowArea(planned.view));
    }
    const busy = arrivals.length > 0 || departures.length > 0;
    container?.toggleAttribute(MOUNTING_ATTRIBUTE, busy);
    if (busy) frame = requestAnimationFrame(() => (zoomResting(store.getState()) ? step(pace.sliceSize(), true) : (frame = 0)));
  };

  /**
   * Re-decides what is mounted for `view` (the current one unless the zoom is still moving). The first
   * slice is `firstSlice` items, or all that the window shows when it is null. It is not timed: it
   * shares its renders with whatever change of the store led to the plan.
   */
  const plan = (view: ViewBox, firstSlice: number | null) => {
    const state = store.getState();
    const { items } = state;
    const target = mountTarget(view, boardIndex(items));
    const wanted = new Set<string>();
    for (const i of target.indices) wanted.add(items[i].id);
    for (const id of heldIds(state, mounted, container)) {
      const item = findItem(items, id);
      if (item && !item.hidden) wanted.add(id);
    }
    const waiting: Item[] = [];
    for (const id of wanted) if (!mounted.has(id)) waiting.push(findItem(items, id)!);
    const shown = windowArea(view);
    shownWaiting = waiting.filter((item) => {
      const reach = itemReach(item);
      return reach === null || overlaps(reach, shown);
    }).length;
    arrivals = arrivalOrder(waiting, view).map((item) => item.id);
    departures = [...mounted].filter((id) => !wanted.has(id));
    const nextReach = windowArea(view, MARGIN_SHARE * Math.max(view.width, view.height));
    // The plan is made again once the window has used up half of the margin of what it keeps.
    const kept = target.area ?? nextReach;
    planned = { view, area: target.area, reach: nextReach, margin: shown.left - kept.left };
    if (!reach || !sameRect(reach, nextReach)) {
      reach = nextReach;
      reachListeners.forEach((listener) => listener());
    }
    setCovered(covered && target.area ? intersect(covered, target.area) : null);
    cancelAnimationFrame(frame);
    step(firstSlice ?? shownWaiting);
  };

  const planNow = (firstSlice: number | null = pace.sliceSize()) => {
    const state = store.getState();
    plan(zoomResting(state) || !planned ? viewOf(state) : planned.view, firstSlice);
  };
  const afterZoomRest = () => {
    window.clearTimeout(restTimer);
    const state = store.getState();
    const wait = zoomMovedAt + ZOOM_REST_MS - performance.now();
    if (state.zoom === state.targetZoom && wait <= 0) planNow();
    else restTimer = window.setTimeout(afterZoomRest, Math.max(wait, 16));
  };

  const onStoreChange = (state: EditorStore, previous: EditorStore) => {
    const zoomMoved = state.zoom !== previous.zoom;
    const panMoved = state.panX !== previous.panX || state.panY !== previous.panY;
    if (zoomMoved) {
      // A jump (fit, a board switch, a zoom key) is no gesture: the view is already where it stays.
      const jumped = state.zoom === state.targetZoom && previous.zoom === previous.targetZoom;
      zoomMovedAt = jumped ? -Infinity : performance.now();
      if (!jumped) afterZoomRest();
    }
    if (zoomMoved || panMoved) coverageListeners.forEach((listener) => listener());
    const heldMoved =
      state.selectedIds !== previous.selectedIds ||
      state.editingTextId !== previous.editingTextId ||
      state.activeConnecting !== previous.activeConnecting;
    if (state.items !== previous.items || heldMoved) return planNow();
    if (!zoomResting(state)) return;
    // A new zoom at rest (a jump) asks for a new plan; a pan only once it nears the margin's edge.
    if (zoomMoved) return planNow();
    if (!panMoved || !planned) return;
    // Re-centre the margin once the window has used up half of it.
    if (!containsRect(shrink(planned.area ?? planned.reach, planned.margin / 2), windowArea(viewOf(state)))) planNow();
  };

  return {
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    getSnapshot: () => mounted,
    covers: (area) => covered !== null && containsRect(covered, area),
    getReach: () => reach,
    subscribeReach(listener) {
      reachListeners.add(listener);
      return () => reachListeners.delete(listener);
    },
    onCoverageChange(listener) {
      coverageListeners.add(listener);
      return () => coverageListeners.delete(listener);
    },
    bind(element) {
      container = element;
      // The first picture: what the window shows at once, the margin over the following frames.
      planNow(null);
      const unsubscribe = store.subscribe(onStoreChange);
      const onResize = () => planNow();
      window.addEventListener('resize', onResize);
      return () => {
        unsubscribe();
        window.removeEventListener('resize', onResize);
        cancelAnimationFrame(frame);
        window.clearTimeout(restTimer);
        element.removeAttribute(MOUNTING_ATTRIBUTE);
        container = null;
      };
    },
  };
}
