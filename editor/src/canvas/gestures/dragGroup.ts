// Moves the elements of a drag as one. While the pointer drags them, the moved items' elements near
// the window sit in one group element whose transform is the drag offset and which the engine
// composites on its own, so a drag frame costs about what a pan frame does: no item is drawn, laid
// out or styled again, and the store, its index and the mount plan hear of the move only at the
// drop. Elements far from the window are not touched until they come near it, and those coming near
// join the group a slice per frame, so neither a large selection nor the start costs a long frame.
// The group forms at the press, before the pointer has moved far enough to drag: the still frames
// that follow it take the elements in the window in first, then those near it, a few a frame, so the
// engine has styled, laid out and drawn the group's layer by the first moved frame.
// The group is drawn above the other items while it lasts; the elements go back to their own places
// in the stored order when it ends.
//
// The item elements belong to React. It never touches them while the group lasts, because nothing
// places an element among them then; anything that would (an edit of the items, a newly mounted
// item) first ends the group, and the drag goes on by writing the store.

import type { Rect } from '../../document/itemBounds';
import type { Item } from '../../document/types';
import type { PositionUpdate } from '../../store/types';
import type { StoreLike } from '../canvasStore';
import { windowArea } from '../items/mountPlan';
import { itemReach } from '../items/spatialIndex';
import { viewOf, type VirtualMount } from '../items/virtualMount';

/** Elements taken into the group per frame; each costs a style and layout pass of its own. */
const JOIN_SLICE = 40;
/**
 * Elements taken into the group per frame before the drag moves it. A still frame has time to
 * spare, but it must not become a long one: each element also costs its share of the new layer's
 * drawing.
 */
const GATHER_SLICE = 24;
/**
 * Elements this far outside the window (a share of its larger side) are kept right too. A wide
 * margin takes them into the group at the start rather than a few at a time as the drag goes on.
 */
const NEAR_SHARE = 1;

export interface DragGroup {
  /** Shows the items at `positions`, given in the order of the items the group was formed for. */
  place(positions: readonly PositionUpdate[]): void;
  /** Puts the elements back in their places, at the positions last placed. */
  dissolve(): void;
}

interface Host {
  container: HTMLElement;
  store: StoreLike;
  /**
   * Calls the listener before anything renders a list of item elements that React could not build
   * around the group: one that adds an element or drops one of `kept`.
   */
  watchList(listener: () => void, kept: ReadonlySet<string>): () => void;
}

let host: Host | null = null;
let active: DragGroup | null = null;
/** Ends the active group before its gesture asked, telling the gesture. */
let endActiveEarly = () => {};

/**
 * Lets drags group the item elements of `container`, whose list follows the store's items and
 * `mount`'s snapshot.
 */
export function bindDragGroups(container: HTMLElement, store: StoreLike, mount: Pick<VirtualMount, 'subscribe' | 'getSnapshot'>): () => void {
  const watchList = (listener: () => void, kept: ReadonlySet<string>) => {
    let mounted = mount.getSnapshot();
    // Elements that only go away (as after a pan), none of them the drag's, React removes from
    // where they are; a new one it would place beside elements that the group holds.
    const onMount = () => {
      const previous = mounted;
      mounted = mount.getSnapshot();
      for (const id of mounted) if (!previous.has(id)) return listener();
      for (const id of kept) if (!mounted.has(id)) return listener();
    };
    const unsubscribe = [mount.subscribe(onMount), store.subscribe((state, previous) => state.items !== previous.items && listener())];
    return () => unsubscribe.forEach((stop) => stop());
  };
  const bound: Host = { container, store, watchList };
  host = bound;
  return () => {
    if (host !== bound) return;
    endActiveEarly();
    host = null;
  };
}

const px = (value: number) => `${value}px`;
/** Whether `reach` moved by (dx, dy) meets `area`; an unknown reach may meet anything. */
const meets = (reach: Rect | null, dx: number, dy: number, area: Rect) =>
  reach === null ||
  (reach.right + dx >= area.left && reach.left + dx <= area.right && reach.bottom + dy >= area.top && reach.top + dy <= area.bottom);

/**
 * Prepares a group for moving `items` (at their stored positions), or returns null when some of them
 * have no element (not mounted, or far out where the overview draws them). From the next frame on,
 * until the first `place`, it gathers the elements in and near the window, except the one holding
 * `pressed`: an element taken from its place while pressed loses the press, and the release would
 * click the canvas instead of the item. `onDissolved` hears when the group ended before the gesture
 * asked.
 */
export function formDragGroup(items: readonly Item[], pressed: EventTarget | null, onDissolved: () => void): DragGroup | null {
  if (!host || active || items.length === 0) return null;
  const { container, store } = host;
  const slot = new Map(items.map((item, k) => [item.id, k]));
  const elements: HTMLElement[] = new Array(items.length);
  let found = 0;
  for (const child of container.children) {
    const k = child instanceof HTMLElement && child.dataset.id !== undefined ? slot.get(child.dataset.id) : undefined;
    if (k === undefined || elements[k]) continue;
    elements[k] = child as HTMLElement;
    found++;
  }
  if (found !== items.length) return null;

  const order = [...container.childNodes];
  const rank = new Map(order.map((node, i) => [node, i]));
  const reaches = items.map(itemReach);
  /** What each element's left and top now say. */
  const written = items.map(({ x, y }) => ({ x, y }));
  /** What each joined element's own translation says, on top of its left and top. */
  const shifts = items.map(() => ({ x: 0, y: 0 }));
  const joined = new Array<boolean>(items.length).fill(false);
  const members = new Set<Node>();
  /** Ranks of the joined elements, ascending like the group's children. */
  const joinedRanks: number[] = [];
  let placed: readonly PositionUpdate[] = items;
  // Made when it first takes in an element, so that a press on a lone item (a click) adds no layer.
  let element: HTMLElement | null = null;
  const groupElement = () => {
    if (element) return element;
    element = document.createElement('div');
    element.className = 'drag-group';
    element.style.cssText = 'position:absolute;left:0;top:0;will-change:transform';
    return container.appendChild(element);
  };

  const write = (k: number, x: number, y: number) => {
    if (x !== written[k].x) elements[k].style.left = px((written[k].x = x));
    if (y !== written[k].y) elements[k].style.top = px((written[k].y = y));
  };
  // In the group, an element that snaps by another amount than the group is moved by its own
  // translation, which it has from joining on: changing its value leaves the drawing as it is, where
  // a new left and top, or a translation appearing, would have it drawn again when the drag starts
  // or an element's grid phase comes round.
  const offset = (k: number, x: number, y: number) => {
    const shift = { x: x - written[k].x, y: y - written[k].y };
    if (shift.x === shifts[k].x && shift.y === shifts[k].y) return;
    shifts[k] = shift;
    elements[k].style.translate = `${px(shift.x)} ${px(shift.y)}`;
  };
  // Among its own elements the group keeps the stored order.
  const join = (k: number) => {
    const own = rank.get(elements[k])!;
    let at = joinedRanks.length;
    while (at > 0 && joinedRanks[at - 1] > own) at--;
    const next = at < joinedRanks.length ? order[joinedRanks[at]] : null;
    groupElement().insertBefore(elements[k], next);
    joinedRanks.splice(at, 0, own);
    joined[k] = true;
    members.add(elements[k]);
    elements[k].style.translate = `${px(shifts[k].x)} ${px(shifts[k].y)}`;
  };
  let stopWatching = () => {};

  // Still frames: a slice of the elements the window shows, then of those near it, each time those
  // nearest the top, so that a slice leaves few bands of the window to be drawn again.
  const byTop = items
    .map((_, k) => k)
    .filter((k) => !(pressed instanceof Node && elements[k].contains(pressed)))
    .sort((a, b) => (reaches[a]?.top ?? -Infinity) - (reaches[b]?.top ?? -Infinity));
  const gather = () => {
    gathering = 0;
    const view = viewOf(store.getState());
    let slice = GATHER_SLICE;
    for (const area of [windowArea(view), windowArea(view, NEAR_SHARE * Math.max(view.width, view.height))]) {
      for (let i = 0; i < byTop.length && slice > 0; i++) {
        const k = byTop[i];
        if (joined[k] || !meets(reaches[k], 0, 0, area)) continue;
        join(k);
        slice--;
      }
    }
    if (slice === 0) gathering = requestAnimationFrame(gather);
  };
  let gathering = requestAnimationFrame(gather);

  const group: DragGroup = {
    place(positions) {
      cancelAnimationFrame(gathering);
      placed = positions;
      const state = store.getState();
      const view = viewOf(state);
      const area = windowArea(view, NEAR_SHARE * Math.max(view.width, view.height));
      // The first item's displacement is the group's; elements off its grid phase make up the rest.
      const dx = positions[0].x - items[0].x;
      const dy = positions[0].y - items[0].y;
      groupElement().style.transform = `translate(${px(dx)}, ${px(dy)})`;
      let slice = JOIN_SLICE;
      for (let k = 0; k < items.length; k++) {
        const { x, y } = positions[k];
        if (joined[k]) {
          offset(k, x - dx, y - dy);
          continue;
        }
        // An element that is not near the window where it is drawn nor where it goes needs nothing.
        const item = items[k];
        const drawnNear = meets(reaches[k], written[k].x - item.x, written[k].y - item.y, area);
        if (!drawnNear && !meets(reaches[k], x - item.x, y - item.y, area)) continue;
        if (slice > 0) {
          slice--;
          join(k);
          offset(k, x - dx, y - dy);
        } else write(k, x, y);
      }
    },
    dissolve() {
      if (active !== group) return;
      active = null;
      cancelAnimationFrame(gathering);
      stopWatching();
      for (let k = 0; k < items.length; k++) {
        if (joined[k]) elements[k].style.translate = '';
        write(k, placed[k].x, placed[k].y);
      }
      // Back to front, each element goes before the node that followed it.
      let next: Node | null = null;
      for (let i = order.length - 1; i >= 0; i--) {
        const node = order[i];
        if (members.has(node)) container.insertBefore(node, next);
        if (members.has(node) || node.parentNode === container) next = node;
      }
      element?.remove();
    },
  };
  active = group;
  endActiveEarly = () => {
    if (active !== group) return;
    group.dissolve();
    onDissolved();
  };
  stopWatching = host.watchList(endActiveEarly, new Set(slot.keys()));
  return group;
}
