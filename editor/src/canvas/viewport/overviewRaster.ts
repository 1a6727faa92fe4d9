// Far out, painting thousands of item elements costs far more per frame than they show: each is a few
// pixels tall. There the items are drawn once into one bitmap in the world layer instead, which the
// layer's transform moves like any item, and the item elements stop being painted. The bitmap is
// redrawn only when the items or the theme change.

import { drawnBox, gestureBox } from '../../document/itemBounds';
import { kindOf, type OverviewBox, type OverviewPath, type OverviewPicture } from '../../document/itemKinds';
import type { Item, Theme } from '../../document/types';
import { backingExtent, type Extent } from '../items/worldBacking';
import { DETAIL_LEVELS } from './worldTransform';

/** The bitmap is shown only below this zoom, so finer resolution than this would never be seen. */
const SHOWN_BELOW = DETAIL_LEVELS.find((level) => level.className === 'lod-tiny')!.below;
/** Bounds the bitmap's memory on very wide boards; their items then get coarser, never cut off. */
export const MAX_SIDE = 4096;

interface MarkBase {
  id: string;
  /** Box in world units, rotated by `rotation` degrees about its centre. */
  x: number;
  y: number;
  w: number;
  h: number;
  rotation: number;
}

export type BoxMark = MarkBase & OverviewBox;

export interface PathMark extends MarkBase, OverviewPath {
  /** The item's path is in its own drawing units, stretched by scaleX, scaleY onto the box. */
  scaleX: number;
  scaleY: number;
}

export type PictureMark = MarkBase & OverviewPicture;

export type OverviewMark = BoxMark | PathMark | PictureMark;

export interface OverviewPlan {
  /** World area the bitmap covers. */
  extent: Extent;
  /** Bitmap pixels per world unit. */
  scale: number;
  /** Bitmap size in pixels. */
  width: number;
  height: number;
  /** In drawing order: later marks cover earlier ones, as later items do. */
  marks: OverviewMark[];
}

function markFor(item: Item, theme: Theme): OverviewMark | null {
  const look = kindOf(item).overview(item, theme);
  if (!look) return null;
  const { x, y, w, h } = drawnBox(item) ?? gestureBox(item);
  const base: MarkBase = { id: item.id, x, y, w, h, rotation: item.rotation || 0 };
  if (look.shape !== 'path') return { ...base, ...look };
  return { ...base, ...look, scaleX: w / Math.max(1, item.svgW || w), scaleY: h / Math.max(1, item.svgH || h) };
}

/** What the bitmap shows for these items, or null when no item is shown. */
export function overviewPlan(items: readonly Item[], theme: Theme, pixelRatio: number): OverviewPlan | null {
  const extent = backingExtent(items);
  if (!extent) return null;
  const ratio = Number.isFinite(pixelRatio) && pixelRatio > 0 ? pixelRatio : 1;
  const scale = Math.min(SHOWN_BELOW * ratio, MAX_SIDE / extent.width, MAX_SIDE / extent.height);
  const marks: OverviewMark[] = [];
  for (const item of items) {
    if (item.hidden) continue;
    const mark = markFor(item, theme);
    if (mark) marks.push(mark);
  }
  return { extent, scale, width: Math.ceil(extent.width * scale), height: Math.ceil(extent.height * scale), marks };
}

/** Draws the plan onto a context whose bitmap is plan.width × plan.height. */
export function drawOverview(context: CanvasRenderingContext2D, plan: OverviewPlan): void {
  context.setTransform(1, 0, 0, 1, 0, 0);
  context.clearRect(0, 0, plan.width, plan.height);
  // A bitmap pixel is the thinnest line that still shows; thinner strokes would vanish entirely.
  const hairline = 1 / plan.scale;
  for (const mark of plan.marks) {
    context.setTransform(plan.scale, 0, 0, plan.scale, (mark.x - plan.extent.left) * plan.scale, (mark.y - plan.extent.top) * plan.scale);
    if (mark.rotation) {
      context.translate(mark.w / 2, mark.h / 2);
      context.rotate((mark.rotation * Math.PI) / 180);
      context.translate(-mark.w / 2, -mark.h / 2);
    }
    if (mark.shape === 'picture') {
      context.fillStyle = mark.placeholder;
      context.fillRect(0, 0, mark.w, mark.h);
      continue;
    }
    if (mark.shape === 'box') {
      context.beginPath();
      context.roundRect(0, 0, mark.w, mark.h, Math.min(mark.radius, mark.w / 2, mark.h / 2));
      if (mark.fill) {
        context.fillStyle = mark.fill;
        context.fill();
      }
      if (mark.outline) {
        context.strokeStyle = mark.outline;
        context.lineWidth = Math.max(2, hairline);
        context.stroke();
      }
      continue;
    }
    const path = new Path2D(mark.d);
    context.scale(mark.scaleX, mark.scaleY);
    if (mark.fill) {
      context.fillStyle = mark.fill;
      context.fill(path);
    }
    if (mark.stroke) {
      context.globalAlpha = mark.strokeOpacity;
      context.strokeStyle = mark.stroke;
      context.lineWidth = Math.max(mark.strokeWidth, hairline / Math.min(mark.scaleX, mark.scaleY));
      context.lineCap = 'round';
      context.lineJoin = 'round';
      context.stroke(path);
      context.globalAlpha = 1;
    }
  }
  context.setTransform(1, 0, 0, 1, 0, 0);
}
