// Which items lie in an area of the world, without walking the whole board: each item is filed
// under the squares of a coarse grid that its reach touches. The index follows the board's items
// array; when an edit replaces items in place (same ids at the same positions, as moves do) only the
// changed items are re-filed, so a drag on a large board costs what it moves.

import { boxReach, visualBounds, type Rect } from '../../document/itemBounds';
import type { Item } from '../../document/types';
import { estimatedTextBox } from './textExtent';

const CELL = 1024;
/** Items touching more squares than this are kept on one list that every query looks through. */
const MAX_CELLS = 64;
const KEY_SPAN = 2 ** 22;

/**
 * The world area the item may paint (rotation and bleed included), or null when it is not known: an
 * item without a size whose box follows its content. A text box's extent is estimated from its text.
 */
export function itemReach(item: Item): Rect | null {
  return visualBounds(item) ?? (item.kind === 'text' ? boxReach(estimatedTextBox(item), item) : null);
}

export function overlaps(a: Rect, b: Rect): boolean {
  return a.right >= b.left && a.left <= b.right && a.bottom >= b.top && a.top <= b.bottom;
}

export function containsRect(outer: Rect, inner: Rect): boolean {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

interface Filing {
  reach: Rect | null;
  /** Grid keys the item is filed under; empty when it is hidden, on the everywhere list or nowhere. */
  keys: number[];
}

const NOWHERE: Rect = { left: Infinity, top: Infinity, right: -Infinity, bottom: -Infinity };
const cellOf = (value: number) => Math.floor(value / CELL);
const keyOf = (cx: number, cy: number) => (cx + KEY_SPAN / 2) * KEY_SPAN + (cy + KEY_SPAN / 2);

export class SpatialIndex {
  private items: readonly Item[] = [];
  private filings: Filing[] = [];
  private readonly cells = new Map<number, number[]>();
  /** Sizeless and very large items: looked at by every query. */
  private readonly everywhere = new Set<number>();
  private seen = new Uint32Array(0);
  private stamp = 0;

  /** Follows a new items array; returns the world areas whose drawing may have changed (null: all of it). */
  update(items: readonly Item[]): Rect[] | null {
    const previous = this.items;
    if (items === previous) return [];
    this.items = items;
    if (items.length !== previous.length || previous.length === 0) return this.rebuild();
    const changed: number[] = [];
    for (let i = 0; i < items.length; i++) {
      if (items[i] === previous[i]) continue;
      if (items[i].id !== previous[i].id) return this.rebuild();
      changed.push(i);
    }
    const areas: (Rect | null)[] = [];
    for (const i of changed) {
      areas.push(this.filings[i].reach);
      this.unfile(i);
      this.file(i);
      areas.push(this.filings[i].reach);
    }
    return areas.includes(null) ? null : (areas as Rect[]);
  }

  /** Indices into the items array of every shown item that may paint inside `area`, in drawing order. */
  query(area: Rect): number[] {
    if (++this.stamp === 0xffffffff) {
      this.seen.fill(0);
      this.stamp = 1;
    }
    const found: number[] = [];
    const consider = (i: number) => {
      if (this.seen[i] === this.stamp) return;
      this.seen[i] = this.stamp;
      const reach = this.filings[i].reach;
      if (reach === null || overlaps(reach, area)) found.push(i);
    };
    for (const i of this.everywhere) consider(i);
    const left = cellOf(Math.max(area.left, -KEY_SPAN * CELL * 0.4));
    const right = cellOf(Math.min(area.right, KEY_SPAN * CELL * 0.4));
    const top = cellOf(Math.max(area.top, -KEY_SPAN * CELL * 0.4));
    const bottom = cellOf(Math.min(area.bottom, KEY_SPAN * CELL * 0.4));
    if ((right - left + 1) * (bottom - top + 1) > this.cells.size) {
      for (const list of this.cells.values()) for (const i of list) consider(i);
    } else {
      for (let cx = left; cx <= right; cx++) {
        for (let cy = top; cy <= bottom; cy++) {
          const list = this.cells.get(keyOf(cx, cy));
          if (list) for (const i of list) consider(i);
        }
      }
    }
    return found.sort((a, b) => a - b);
  }

  /** The topmost shown item whose reach holds the point, judged by `hit`; null when none does. */
  topmostAt(x: number, y: number, hit: (item: Item) => boolean): Item | null {
    const under = this.query({ left: x, top: y, right: x, bottom: y });
    for (let k = under.length - 1; k >= 0; k--) if (hit(this.items[under[k]])) return this.items[under[k]];
    return null;
  }

  private rebuild(): null {
    this.cells.clear();
    this.everywhere.clear();
    this.filings = new Array<Filing>(this.items.length);
    this.seen = new Uint32Array(this.items.length);
    this.stamp = 0;
    for (let i = 0; i < this.items.length; i++) this.file(i);
    return null;
  }

  private file(i: number): void {
    const item = this.items[i];
    let reach = itemReach(item);
    // Without a position on the plane the item is never drawn.
    if (reach && ![reach.left, reach.top, reach.right, reach.bottom].every(Number.isFinite)) reach = NOWHERE;
    const filing: Filing = { reach, keys: [] };
    this.filings[i] = filing;
    // Hidden items keep their reach, so showing or hiding one redraws only its area.
    if (item.hidden || reach === NOWHERE) return;
    if (reach === null) {
      this.everywhere.add(i);
      return;
    }
    const left = cellOf(reach.left);
    const right = cellOf(reach.right);
    const top = cellOf(reach.top);
    const bottom = cellOf(reach.bottom);
    if ((right - left + 1) * (bottom - top + 1) > MAX_CELLS) {
      this.everywhere.add(i);
      return;
    }
    for (let cx = left; cx <= right; cx++) {
      for (let cy = top; cy <= bottom; cy++) {
        const key = keyOf(cx, cy);
        const list = this.cells.get(key);
        if (list) list.push(i);
        else this.cells.set(key, [i]);
        filing.keys.push(key);
      }
    }
  }

  private unfile(i: number): void {
    this.everywhere.delete(i);
    for (const key of this.filings[i].keys) {
      const list = this.cells.get(key)!;
      list.splice(list.indexOf(i), 1);
      if (list.length === 0) this.cells.delete(key);
    }
  }
}
