// What the selection is made of and how it is framed: the visible selected items, their common box
// and rotation, the label, a board frame's contents, and which items a marquee takes.

import { centre, gestureBox, type Box } from '../../document/itemBounds';
import { kindOf } from '../../document/itemKinds';
import type { Item } from '../../document/types';
import { findItem } from '../../store/itemIndex';

/** The selected items that are shown, in selection order. Hidden ones are never acted on. */
export function visibleSelection(items: readonly Item[], selectedIds: readonly string[]): Item[] {
  const found: Item[] = [];
  for (const id of selectedIds) {
    const item = findItem(items, id);
    if (item && !item.hidden) found.push(item);
  }
  return found;
}

/** The bounding box of the items' gesture boxes (rotation not counted), or null for none. */
export function selectionBox(items: readonly Item[]): Box | null {
  if (items.length === 0) return null;
  let left = Infinity;
  let top = Infinity;
  let right = -Infinity;
  let bottom = -Infinity;
  for (const item of items) {
    const box = gestureBox(item);
    left = Math.min(left, box.x);
    top = Math.min(top, box.y);
    right = Math.max(right, box.x + box.w);
    bottom = Math.max(bottom, box.y + box.h);
  }
  return { x: left, y: top, w: right - left, h: bottom - top };
}

/** The rotation all items share (within 0.01°), else 0; always 0 with a node card, which never turns. */
export function commonRotation(items: readonly Item[]): number {
  if (items.length === 0 || items.some((item) => item.kind === 'node')) return 0;
  const first = items[0].rotation || 0;
  return items.every((item) => Math.abs((item.rotation || 0) - first) <= 0.01) ? first : 0;
}

export function selectionLabel(items: readonly Item[]): string {
  return items.length === 1 ? kindOf(items[0]).label : `${items.length} selected`;
}

const isRound = (item: Item) => item.kind === 'shape' && (item.shape === 'circle' || item.shape === 'oval');
export const isLineLike = (item: Item) => item.kind === 'shape' && (item.shape === 'line' || item.shape === 'arrow');

/** Corner radius of the selection frame in world units, or '50%' around a single circle or oval. */
export function frameRadius(items: readonly Item[], box: Box): number | '50%' {
  if (items.length !== 1) return 12;
  const [item] = items;
  if (isRound(item)) return '50%';
  if (item.kind === 'shape' && item.shape === 'rect') return Math.min(20, Math.max(4, 0.18 * Math.min(box.w, box.h)));
  return kindOf(item).selectionRadius;
}

/**
 * The items a board frame carries: not frames, not hidden, not locked, and with their centre
 * (gesture box) inside the frame's rectangle, edges included.
 */
export function frameContents(frame: Item, items: readonly Item[]): Item[] {
  const area = gestureBox(frame);
  return items.filter((item) => {
    if (item.id === frame.id || item.kind === 'board' || item.hidden || item.locked) return false;
    const { x, y } = centre(gestureBox(item));
    return x >= area.x && x <= area.x + area.w && y >= area.y && y <= area.y + area.h;
  });
}

/** The ids a move of the selection carries: the unlocked items plus the contents of selected frames. */
export function movingSet(items: readonly Item[], selection: readonly Item[]): Item[] {
  const moving = new Map<string, Item>();
  for (const item of selection) {
    if (!item.locked) moving.set(item.id, item);
    if (item.kind === 'board') for (const inside of frameContents(item, items)) moving.set(inside.id, inside);
  }
  return [...moving.values()];
}

/**
 * The ids a marquee over the world rectangle selects after `base`: shown items whose stored box
 * overlaps it strictly (touching edges do not count; an item without a stored size never does).
 */
export function marqueeSelection(items: readonly Item[], area: Box, base: readonly string[]): string[] {
  const chosen = new Set(base);
  const result = [...base];
  for (const item of items) {
    if (item.hidden || !item.w || !item.h || chosen.has(item.id)) continue;
    const overlaps = item.x < area.x + area.w && item.x + item.w > area.x && item.y < area.y + area.h && item.y + item.h > area.y;
    if (overlaps) {
      chosen.add(item.id);
      result.push(item.id);
    }
  }
  return result;
}
