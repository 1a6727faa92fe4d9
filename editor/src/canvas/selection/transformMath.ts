// The arithmetic of moving, resizing and rotating a selection, free of the DOM so each rule can be
// checked on its own. All values are world units and degrees clockwise.

import { centre, gestureBox, rotateAbout, type Box } from '../../document/itemBounds';
import type { Item, Point } from '../../document/types';
import type { ItemPatch, PositionUpdate } from '../../store/types';

export const SNAP_STEP = 24;
export const MIN_SIZE = 24;
const FONT_RANGE = { min: 8, max: 200 };

/** Absolute positions are snapped, not displacements, so items settle on the grid wherever they began. */
export function snapped(value: number, on: boolean): number {
  return on ? Math.round(value / SNAP_STEP) * SNAP_STEP : value;
}

export function movedPositions(starts: readonly PositionUpdate[], dx: number, dy: number, snap: boolean): PositionUpdate[] {
  return starts.map((start) => ({ id: start.id, x: snapped(start.x + dx, snap), y: snapped(start.y + dy, snap) }));
}

export type Corner = 'nw' | 'ne' | 'se' | 'sw';

export const CORNER_DIRECTION: Record<Corner, Point> = {
  nw: { x: -1, y: -1 },
  ne: { x: 1, y: -1 },
  se: { x: 1, y: 1 },
  sw: { x: -1, y: 1 },
};

export interface TransformStart {
  box: Box;
  rotation: number;
  /** The unlocked items, as they were when the gesture began. */
  items: readonly Item[];
}

const isCircle = (item: Item) => item.kind === 'shape' && item.shape === 'circle';

/** The smallest scale factors that keep every item, and the box, at least 24 units on each side. */
function minimumScales(start: TransformStart): Point {
  let x = MIN_SIZE / Math.max(1, start.box.w);
  let y = MIN_SIZE / Math.max(1, start.box.h);
  for (const item of start.items) {
    const { w, h } = gestureBox(item);
    x = Math.max(x, w === 0 ? 1 : MIN_SIZE / w);
    y = Math.max(y, h === 0 ? 1 : MIN_SIZE / h);
  }
  return { x, y };
}

function placedAround(item: Item, middle: Point, w: number, h: number, sx: number, sy: number): Partial<Item> {
  const patch: Partial<Item> = { x: middle.x - w / 2, y: middle.y - h / 2, w, h };
  if (item.kind === 'text') {
    const font = (item.fontSize ?? 24) * ((sx + sy) / 2);
    patch.fontSize = Math.round(Math.min(FONT_RANGE.max, Math.max(FONT_RANGE.min, font)));
  }
  return patch;
}

/**
 * Patches for a corner drag by the world displacement (dx, dy), or null while the drag has not yet
 * passed 1 unit. The corner opposite the dragged one stays where it is, in the box's rotated frame.
 */
export function resizePatches(start: TransformStart, corner: Corner, dx: number, dy: number, uniform: boolean): ItemPatch[] | null {
  if (Math.abs(dx) + Math.abs(dy) <= 1) return null;
  const { box, rotation } = start;
  const dir = CORNER_DIRECTION[corner];
  const local = rotateAbout({ x: dx, y: dy }, { x: 0, y: 0 }, -rotation);
  const min = minimumScales(start);
  let sx = Math.max(min.x, (box.w + dir.x * local.x) / Math.max(1, box.w));
  let sy = Math.max(min.y, (box.h + dir.y * local.y) / Math.max(1, box.h));
  const single = start.items.length === 1 ? start.items[0] : null;
  if (uniform || (single && isCircle(single))) sx = sy = Math.max(sx, sy);

  const middle = centre(box);
  const fixedOffset = rotateAbout({ x: (-dir.x * box.w) / 2, y: (-dir.y * box.h) / 2 }, { x: 0, y: 0 }, rotation);
  const fixed = { x: middle.x + fixedOffset.x, y: middle.y + fixedOffset.y };

  return start.items.map((item) => {
    const size = gestureBox(item);
    let w = Math.max(MIN_SIZE, size.w * sx);
    let h = Math.max(MIN_SIZE, size.h * sy);
    if (single) {
      if (isCircle(item)) w = h = Math.max(w, h);
      const half = rotateAbout({ x: (-dir.x * w) / 2, y: (-dir.y * h) / 2 }, { x: 0, y: 0 }, rotation);
      return { id: item.id, patch: placedAround(item, { x: fixed.x - half.x, y: fixed.y - half.y }, w, h, sx, sy) };
    }
    // Scale the item's centre away from the fixed corner within the box's own (unrotated) frame.
    const own = centre(size);
    const inBox = rotateAbout(own, middle, -rotation);
    const fixedInBox = rotateAbout(fixed, middle, -rotation);
    const scaled = { x: fixedInBox.x + (inBox.x - fixedInBox.x) * sx, y: fixedInBox.y + (inBox.y - fixedInBox.y) * sy };
    return { id: item.id, patch: placedAround(item, rotateAbout(scaled, middle, rotation), w, h, sx, sy) };
  });
}

/** Degrees in [0, 360). */
export function normalisedAngle(degrees: number): number {
  const turned = degrees % 360;
  return turned < 0 ? turned + 360 : turned;
}

/** The turn a rotation drag stands for, in 15° steps while Shift is held; null until it passes 0.01°. */
export function rotationAngle(startAngle: number, currentAngle: number, stepped: boolean): number | null {
  let angle = ((currentAngle - startAngle) * 180) / Math.PI;
  if (stepped) angle = Math.round(angle / 15) * 15;
  return Math.abs(angle) > 0.01 ? angle : null;
}

/** Patches turning every item about the pivot by `angle` degrees. */
export function rotatePatches(start: TransformStart, pivot: Point, angle: number): ItemPatch[] {
  return start.items.map((item) => {
    const box = gestureBox(item);
    const turned = rotateAbout(centre(box), pivot, angle);
    return {
      id: item.id,
      patch: { x: turned.x - box.w / 2, y: turned.y - box.h / 2, rotation: normalisedAngle((item.rotation || 0) + angle) },
    };
  });
}
