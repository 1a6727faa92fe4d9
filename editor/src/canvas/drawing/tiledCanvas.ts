// A window-sized drawing surface kept as square canvases made on first use. A drawing call touches
// only the tiles its bounds meet, so the engine redraws and composites only those squares: a change
// to a full-window canvas would make it repaint the whole window every frame, whatever changed.

import type { Rect } from '../../document/itemBounds';

/** Tile side in CSS pixels. */
export const TILE = 256;

export class TiledCanvas {
  private readonly tiles = new Map<string, CanvasRenderingContext2D>();

  /** `prepare` sets up each new tile's context (colours, widths) before its first drawing. */
  constructor(
    private readonly host: HTMLElement,
    private readonly prepare: (context: CanvasRenderingContext2D) => void,
  ) {
    host.replaceChildren();
  }

  /** Runs `paint` (in window coordinates) on every tile that `bounds` meets. */
  draw(bounds: Rect, paint: (context: CanvasRenderingContext2D) => void): void {
    for (let tx = Math.floor(bounds.left / TILE); tx <= Math.floor(bounds.right / TILE); tx++) {
      for (let ty = Math.floor(bounds.top / TILE); ty <= Math.floor(bounds.bottom / TILE); ty++) {
        const context = this.tile(tx, ty);
        context.save();
        context.translate(-tx * TILE, -ty * TILE);
        paint(context);
        context.restore();
      }
    }
  }

  /** Removes every tile. */
  clear(): void {
    this.tiles.clear();
    this.host.replaceChildren();
  }

  private tile(tx: number, ty: number): CanvasRenderingContext2D {
    const key = `${tx},${ty}`;
    let context = this.tiles.get(key);
    if (context) return context;
    const ratio = window.devicePixelRatio || 1;
    const canvas = document.createElement('canvas');
    canvas.width = canvas.height = Math.round(TILE * ratio);
    canvas.style.cssText = `position:absolute;left:${tx * TILE}px;top:${ty * TILE}px;width:${TILE}px;height:${TILE}px`;
    context = canvas.getContext('2d')!;
    context.scale(ratio, ratio);
    this.prepare(context);
    this.host.appendChild(canvas);
    this.tiles.set(key, context);
    return context;
  }
}
