// Boxes of items in world units, from the per-kind table: the box gestures act on, the box the
// canvas draws, the extent including rotation and bleed, and point tests that honour rotation.

import { kindOf, MISSING_SIZE, type Size } from './itemKinds';
import type { Item, Point } from './types';

export interface Box {
  x: number;
  y: number;
  w: number;
  h: number;
}

export interface Rect {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

/** The item's stored size, each side replaced by `fallback`'s where it is missing or not positive. */
export function sizeOr(item: Pick<Item, 'w' | 'h'>, fallback: Size): Size {
  return { w: item.w !== undefined && item.w > 0 ? item.w : fallback.w, h: item.h !== undefined && item.h > 0 ? item.h : fallback.h };
}

/** The box selection, moving, resizing, hit tests and view fitting work with (200 × 150 stand-in). */
export function gestureBox(item: Item): Box {
  return { x: item.x, y: item.y, ...sizeOr(item, MISSING_SIZE.gesture) };
}

/** The box the canvas draws, or null when its size follows its content and is not known here. */
export function drawnBox(item: Item): Box | null {
  const drawn = kindOf(item).drawn;
  if (drawn) return { x: item.x, y: item.y, ...sizeOr(item, drawn) };
  // A text box's stored height is only its minimum: the text may make it taller.
  if (!item.w || !item.h || item.kind === 'text') return null;
  return { x: item.x, y: item.y, w: item.w, h: item.h };
}

export function centre(box: Box): Point {
  return { x: box.x + box.w / 2, y: box.y + box.h / 2 };
}

/** Rotates `point` by `degrees` clockwise (y grows downward) about `pivot`. */
export function rotateAbout(point: Point, pivot: Point, degrees: number): Point {
  if (!degrees) return point;
  const angle = (degrees * Math.PI) / 180;
  const cos = Math.cos(angle);
  const sin = Math.sin(angle);
  const dx = point.x - pivot.x;
  const dy = point.y - pivot.y;
  return { x: pivot.x + dx * cos - dy * sin, y: pivot.y + dx * sin + dy * cos };
}

/** The point in the item's own unrotated frame: rotated back about the box centre. */
export function intoItemFrame(point: Point, box: Box, rotation: number | undefined): Point {
  return rotateAbout(point, centre(box), -(rotation || 0));
}

/** Whether `point` lies in `box` grown by `margin` on every side, edges included, honouring rotation. */
export function boxHolds(box: Box, rotation: number | undefined, point: Point, margin = 0): boolean {
  const p = intoItemFrame(point, box, rotation);
  return p.x >= box.x - margin && p.x <= box.x + box.w + margin && p.y >= box.y - margin && p.y <= box.y + box.h + margin;
}

/**
 * The world rectangle any part of the item's drawing may reach (rotation and bleed included), or
 * null when its extent is not known (its box grows with its content).
 */
export function visualBounds(item: Item): Rect | null {
  const box = drawnBox(item);
  return box && boxReach(box, item);
}

/** The world rectangle `box`, turned by the item's rotation and widened by its kind's bleed, may reach. */
export function boxReach(box: Box, item: Item): Rect {
  // A rotated box stays within the circle through its corners.
  const radius = item.rotation ? Math.hypot(box.w, box.h) / 2 : 0;
  const bleed = kindOf(item).bleed;
  const halfW = Math.max(box.w / 2, radius) + bleed;
  const halfH = Math.max(box.h / 2, radius) + bleed;
  const { x: cx, y: cy } = centre(box);
  return { left: cx - halfW, top: cy - halfH, right: cx + halfW, bottom: cy + halfH };
}

/** The topmost shown item whose drawn box (or gesture box, when that is not known) holds the point. */
export function itemAtPoint(items: readonly Item[], point: Point): Item | null {
  for (let index = items.length - 1; index >= 0; index--) {
    const item = items[index];
    if (item.hidden) continue;
    if (boxHolds(drawnBox(item) ?? gestureBox(item), item.rotation, point)) return item;
  }
  return null;
}
