// The overview layer under the item elements: shown far out, and wherever items the window shows are
// still waiting to mount (see virtualMount.ts). Its tiles (see overviewTiles.ts) are drawn at most a
// few milliseconds' worth a frame, and again when the items under them or the theme change. A tile
// is drawn on a canvas and shown as an image of it: a canvas in the page is handed to the compositor
// afresh on every frame (about 7 ms each in Chromium, 200 ms a frame with the whole board in view),
// an image only when it is first drawn. Items
// that are not mounted take no presses, so a press on the overview finds the item under the pointer
// itself, or the card handle near it, and hands it to the same item gestures.

import { useContext, useLayoutEffect, useRef, type MouseEvent } from 'react';
import { boxHolds, drawnBox, gestureBox } from '../../document/itemBounds';
import type { Theme } from '../../document/types';
import { positionOf } from '../../store/itemIndex';
import { handleAt } from '../connections/handleHits';
import { boardIndex, onBoardIndexChange } from '../items/boardIndex';
import { ItemGesturesContext } from '../items/itemGestures';
import { isFarOut, windowArea } from '../items/mountPlan';
import { overlaps } from '../items/spatialIndex';
import { viewOf, type VirtualMount } from '../items/virtualMount';
import type { StoreLike } from '../canvasStore';
import { editorStore } from '../canvasStore';
import { drawMarks } from './overviewRaster';
import { pictureCopy } from './pictureCopies';
import { scaleWhileMoving, TILE_PX, tileScale, tilesOver, type TileSpot } from './overviewTiles';

/** Drawing time allowed per frame; at least one tile is drawn whatever it costs. */
const DRAW_BUDGET_MS = 6;
/** Marks the overview layer while tiles in view wait to be drawn or to become images. */
export const DRAWING_ATTRIBUTE = 'data-drawing';
/** Tiles kept (a megabyte each); the least recently shown go first. */
const KEPT_TILES = 96;
/** The view counts as at rest this long after it last moved. */
const REST_MS = 200;
/**
 * Far out and at rest, tiles up to this far beyond the window's edges are drawn as well, so that a
 * pan finds them ready instead of drawing them in its own frames.
 */
const AHEAD_PX = 512;

interface Tile {
  spot: TileSpot;
  /** The image showing the tile's last drawing; null until the tile is first drawn. */
  picture: HTMLImageElement | null;
  /** Counts drawings, so that only the latest one's image is shown. */
  drawings: number;
  stale: boolean;
  /** Its latest drawing is on its way to the image. */
  arriving: boolean;
  shownAt: number;
  /** Marks the tile for drawing again (a picture it shows has been decoded). */
  redraw(): void;
}

function placePicture(layer: HTMLElement, spot: TileSpot): HTMLImageElement {
  const picture = document.createElement('img');
  picture.alt = '';
  picture.draggable = false;
  const side = TILE_PX / spot.scale;
  Object.assign(picture.style, {
    left: `${spot.area.left}px`,
    top: `${spot.area.top}px`,
    width: `${side}px`,
    height: `${side}px`,
    // Finer tiles over coarser ones.
    zIndex: String(Math.round(Math.log2(spot.scale)) + 20),
  });
  layer.append(picture);
  return picture;
}

/** Shows `blob` in a tile's image, releasing the drawing shown before once the new one is decoded. */
async function showDrawing(picture: HTMLImageElement, blob: Blob): Promise<void> {
  const previous = picture.src;
  picture.src = URL.createObjectURL(blob);
  await picture.decode().catch(() => undefined);
  if (previous) URL.revokeObjectURL(previous);
}

export function bindOverviewTiles(layer: HTMLElement, mount: VirtualMount, store: StoreLike): () => void {
  const tiles = new Map<string, Tile>();
  let frame = 0;
  let shown = false;
  let theme: Theme = store.getState().theme;

  /** Drawings on their way to becoming images. */
  let converting = 0;
  /** The scale of the latest drawing pass; null before the first. */
  let passScale: number | null = null;
  /** The tiles the window showed at the latest pass. */
  let inView: Tile[] = [];
  /** No view change for REST_MS. */
  let resting = true;
  let restTimer: number | undefined;

  const drop = (tile: Tile) => {
    if (tile.picture) {
      URL.revokeObjectURL(tile.picture.src);
      tile.picture.remove();
    }
    tiles.delete(tile.spot.key);
  };
  const paint = (tile: Tile) => {
    const { items } = store.getState();
    const canvas = document.createElement('canvas');
    canvas.width = TILE_PX;
    canvas.height = TILE_PX;
    const context = canvas.getContext('2d');
    tile.stale = false;
    if (!context) return;
    const { area, scale } = tile.spot;
    const inside = boardIndex(items)
      .query(area)
      .map((i) => items[i]);
    drawMarks(context, inside, theme, area.left, area.top, scale, (src) => pictureCopy(src, tile.redraw));
    // In place at once, empty until its first drawing is ready: it takes presses meanwhile.
    const picture = (tile.picture ??= placePicture(layer, tile.spot));
    const drawing = ++tile.drawings;
    tile.arriving = true;
    converting++;
    canvas.toBlob((blob) => {
      const latest = drawing === tile.drawings;
      const current = blob !== null && latest && tiles.get(tile.spot.key) === tile;
      void (current ? showDrawing(picture, blob) : Promise.resolve()).finally(() => {
        if (latest) tile.arriving = false;
        converting--;
        // With every drawing shown, the tiles of another scale under them can go.
        if (converting === 0) request();
        markDrawing();
      });
    });
  };
  const markDrawing = () => layer.toggleAttribute(DRAWING_ATTRIBUTE, shown && inView.some((tile) => tile.stale || tile.arriving));

  const tileAt = (spot: TileSpot) => {
    let tile = tiles.get(spot.key);
    if (!tile) {
      const created: Tile = {
        spot,
        picture: null,
        drawings: 0,
        stale: true,
        arriving: false,
        shownAt: 0,
        redraw: () => {
          created.stale = true;
          markDrawing();
          request();
        },
      };
      tile = created;
      tiles.set(spot.key, tile);
    }
    return tile;
  };

  const draw = () => {
    frame = 0;
    if (!shown) return markDrawing();
    const view = viewOf(store.getState());
    const wanted = tileScale(view.zoom, window.devicePixelRatio);
    const drawScale = resting ? wanted : scaleWhileMoving(wanted, passScale);
    passScale = drawScale;
    const started = performance.now();
    let complete = true;
    let painted = 0;
    const visit = (spot: TileSpot) => {
      const tile = tileAt(spot);
      tile.shownAt = started;
      if (!tile.stale) return tile;
      if (painted > 0 && performance.now() - started > DRAW_BUDGET_MS) {
        complete = false;
        return tile;
      }
      paint(tile);
      painted++;
      return tile;
    };
    inView = tilesOver(windowArea(view), drawScale).map(visit);
    if (complete && converting === 0) for (const tile of [...tiles.values()]) if (tile.spot.scale !== drawScale) drop(tile);
    if (complete && resting && isFarOut(view.zoom)) {
      const shownKeys = new Set(inView.map((tile) => tile.spot.key));
      for (const spot of tilesOver(windowArea(view, AHEAD_PX), drawScale)) if (!shownKeys.has(spot.key)) visit(spot);
    }
    if (tiles.size > KEPT_TILES) {
      const oldest = [...tiles.values()].filter((tile) => tile.shownAt !== started).sort((a, b) => a.shownAt - b.shownAt);
      for (const tile of oldest.slice(0, tiles.size - KEPT_TILES)) drop(tile);
    }
    if (!complete) request();
    markDrawing();
  };
  const request = () => {
    if (shown && frame === 0) frame = requestAnimationFrame(draw);
  };
  const check = () => {
    const view = viewOf(store.getState());
    const needed = isFarOut(view.zoom) || !mount.covers(windowArea(view));
    if (needed !== shown) {
      shown = needed;
      layer.hidden = !needed;
    }
    // Until the next pass has looked at the tiles the window now shows.
    if (shown) layer.setAttribute(DRAWING_ATTRIBUTE, '');
    else markDrawing();
    request();
  };
  const onViewMoved = () => {
    resting = false;
    window.clearTimeout(restTimer);
    restTimer = window.setTimeout(() => {
      resting = true;
      request();
    }, REST_MS);
  };

  check();
  const unbind = [
    mount.onCoverageChange(check),
    onBoardIndexChange((areas) => {
      for (const tile of tiles.values()) if (areas === null || areas.some((area) => overlaps(area, tile.spot.area))) tile.stale = true;
      markDrawing();
      request();
    }),
    store.subscribe((state, previous) => {
      if (state.zoom !== previous.zoom || state.panX !== previous.panX || state.panY !== previous.panY) onViewMoved();
      if (state.theme === theme) return;
      theme = state.theme;
      for (const tile of tiles.values()) tile.stale = true;
      markDrawing();
      request();
    }),
  ];
  return () => {
    unbind.forEach((dispose) => dispose());
    cancelAnimationFrame(frame);
    window.clearTimeout(restTimer);
    layer.removeAttribute(DRAWING_ATTRIBUTE);
    for (const tile of [...tiles.values()]) drop(tile);
  };
}

export function OverviewRaster({ mount }: { mount: VirtualMount }) {
  const layerRef = useRef<HTMLDivElement>(null);
  const gestures = useContext(ItemGesturesContext);

  useLayoutEffect(() => bindOverviewTiles(layerRef.current!, mount, editorStore), [mount]);

  const onMouseDown = (event: MouseEvent<HTMLDivElement>) => {
    if (event.button !== 0) return;
    const view = viewOf(editorStore.getState());
    const x = (event.clientX - view.panX) / view.zoom;
    const y = (event.clientY - view.panY) / view.zoom;
    const point = { x, y };
    const { items } = editorStore.getState();
    const index = boardIndex(items);
    const item = index.topmostAt(x, y, (candidate) => boxHolds(drawnBox(candidate) ?? gestureBox(candidate), candidate.rotation, point));
    const handle = handleAt(items, index, point, view.zoom, item ? positionOf(items, item.id) : -1);
    if (handle) return gestures.pressHandle(event, handle.item, handle.side);
    if (!item) return;
    // The item takes the press; the canvas behind it must not start a marquee as well.
    event.stopPropagation();
    gestures.pressItem(event, item);
  };

  return <div ref={layerRef} id="overview-raster" className="overview-raster" aria-hidden="true" hidden onMouseDown={onMouseDown} />;
}
