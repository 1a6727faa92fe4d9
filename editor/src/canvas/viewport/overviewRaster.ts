// Far out, painting thousands of item elements costs far more per frame than they show: each is a few
// pixels tall. There, and wherever items are still waiting to mount, the overview draws each item as
// its kind's mark into bitmap tiles (see overviewTiles.ts). This module turns items into marks and
// draws a list of them.

import { drawnBox, gestureBox } from '../../document/itemBounds';
import { kindOf, type OverviewBox, type OverviewPath, type OverviewPicture } from '../../document/itemKinds';
import type { Item, Theme } from '../../document/types';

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

export function markFor(item: Item, theme: Theme): OverviewMark | null {
  const look = kindOf(item).overview(item, theme);
  if (!look) return null;
  const { x, y, w, h } = drawnBox(item) ?? gestureBox(item);
  const base: MarkBase = { id: item.id, x, y, w, h, rotation: item.rotation || 0 };
  if (look.shape !== 'path') return { ...base, ...look };
  return { ...base, ...look, scaleX: w / Math.max(1, item.svgW || w), scaleY: h / Math.max(1, item.svgH || h) };
}

/** A decoded small copy of a picture, or null while there is none (yet). */
export type PictureSource = (src: string) => (CanvasImageSource & { width: number; height: number }) | null;

/**
 * Draws the items' marks in order onto a context whose pixel (0, 0) is the world point (left, top),
 * at `scale` pixels per world unit.
 */
export function drawMarks(
  context: CanvasRenderingContext2D,
  items: Iterable<Item>,
  theme: Theme,
  left: number,
  top: number,
  scale: number,
  picture: PictureSource,
): void {
  // A bitmap pixel is the thinnest line that still shows; thinner strokes would vanish entirely.
  const hairline = 1 / scale;
  for (const item of items) {
    const mark = markFor(item, theme);
    if (!mark) continue;
    context.setTransform(scale, 0, 0, scale, (mark.x - left) * scale, (mark.y - top) * scale);
    if (mark.rotation) {
      context.translate(mark.w / 2, mark.h / 2);
      context.rotate((mark.rotation * Math.PI) / 180);
      context.translate(-mark.w / 2, -mark.h / 2);
    }
    if (mark.shape === 'picture') {
      const copy = mark.src ? picture(mark.src) : null;
      if (!copy) {
        context.fillStyle = mark.placeholder;
        context.fillRect(0, 0, mark.w, mark.h);
        continue;
      }
      // Fitted with its aspect ratio kept, as the item element shows it.
      const fit = Math.min(mark.w / copy.width, mark.h / copy.height);
      const w = copy.width * fit;
      const h = copy.height * fit;
      context.drawImage(copy, (mark.w - w) / 2, (mark.h - h) / 2, w, h);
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
