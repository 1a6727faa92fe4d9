// Far out, painting thousands of item elements costs far more per frame than they show: each is a few
// pixels tall. There the items are drawn once into one bitmap in the world layer instead, which the
// layer's transform moves like any item, and the item elements stop being painted. The bitmap is
// redrawn only when the items or the theme change.

import { ACCENT_COLOR, type Item, type Theme } from '../../document/types';
import { backingExtent, type Extent } from '../items/worldBacking';
import { DETAIL_LEVELS } from './worldTransform';

/** The bitmap is shown only below this zoom, so finer resolution than this would never be seen. */
const SHOWN_BELOW = DETAIL_LEVELS.find((level) => level.className === 'lod-tiny')!.below;
/** Bounds the bitmap's memory on very wide boards; their items then get coarser, never cut off. */
export const MAX_SIDE = 4096;

const IMAGE_TONE = 'rgba(161, 161, 170, 0.55)';
const FRAME_LINE: Record<Theme, string> = { dark: 'rgba(255, 255, 255, 0.2)', light: 'rgba(0, 0, 0, 0.2)' };

interface MarkBase {
  id: string;
  /** Box in world units, rotated by `rotation` degrees about its centre. */
  x: number;
  y: number;
  w: number;
  h: number;
  rotation: number;
}

export interface BoxMark extends MarkBase {
  shape: 'box';
  radius: number;
  fill: string | null;
  outline: string | null;
}

export interface PathMark extends MarkBase {
  shape: 'path';
  /** The item's path in its own drawing units, stretched by scaleX, scaleY onto the box. */
  d: string;
  scaleX: number;
  scaleY: number;
  fill: string | null;
  stroke: string | null;
  strokeWidth: number;
  strokeOpacity: number;
}

export type OverviewMark = BoxMark | PathMark;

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

const paint = (value: string | undefined): string | null => (value && value !== 'none' && value !== 'transparent' ? value : null);

function itemBox(item: Item, defaultW: number, defaultH: number): MarkBase {
  return { id: item.id, x: item.x, y: item.y, w: item.w || defaultW, h: item.h || defaultH, rotation: item.rotation || 0 };
}

function markFor(item: Item, theme: Theme): OverviewMark | null {
  switch (item.kind) {
    case 'node':
      return { ...itemBox(item, 200, 200), shape: 'box', radius: 20, fill: item.color || item.bg || ACCENT_COLOR, outline: null };
    case 'sticky':
      return { ...itemBox(item, 220, 220), shape: 'box', radius: 16, fill: item.bg || ACCENT_COLOR, outline: null };
    case 'text':
      return { ...itemBox(item, 200, 60), shape: 'box', radius: 12, fill: item.highlight ?? ACCENT_COLOR, outline: null };
    case 'image':
      return { ...itemBox(item, 200, 200), shape: 'box', radius: 0, fill: IMAGE_TONE, outline: null };
    case 'board':
      return { ...itemBox(item, 200, 200), shape: 'box', radius: 24, fill: null, outline: FRAME_LINE[theme] };
    case 'shape':
    case 'stroke': {
      const box = itemBox(item, 200, 200);
      const fill = paint(item.fill);
      const stroke = paint(item.stroke);
      if (!item.d || (!fill && !stroke)) return null;
      return {
        ...box,
        shape: 'path',
        d: item.d,
        scaleX: box.w / Math.max(1, item.svgW || box.w),
        scaleY: box.h / Math.max(1, item.svgH || box.h),
        fill,
        stroke,
        strokeWidth: item.strokeWidth ?? 1,
        strokeOpacity: item.strokeOpacity ?? 1,
      };
    }
    default:
      return null;
  }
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

/** The topmost shown item whose box contains the world point, or null. */
export function itemAtPoint(items: readonly Item[], x: number, y: number): Item | null {
  for (let index = items.length - 1; index >= 0; index--) {
    const item = items[index];
    if (item.hidden) continue;
    const mark = markFor(item, 'dark');
    if (!mark) continue;
    let px = x;
    let py = y;
    if (mark.rotation) {
      const cx = mark.x + mark.w / 2;
      const cy = mark.y + mark.h / 2;
      const angle = (-mark.rotation * Math.PI) / 180;
      px = cx + (x - cx) * Math.cos(angle) - (y - cy) * Math.sin(angle);
      py = cy + (x - cx) * Math.sin(angle) + (y - cy) * Math.cos(angle);
    }
    if (px >= mark.x && px <= mark.x + mark.w && py >= mark.y && py <= mark.y + mark.h) return item;
  }
  return null;
}
