// The dot grid behind the world: one repeated background whose translation stays below one tile. While
// the zoom moves over a composited world the grid is a composited texture too: drawn for one zoom and
// scaled to the next ones, so a zoom gesture does not draw the whole window's dots afresh on every
// frame. It is drawn again where its lattice thins or thickens, and for the exact zoom once the view
// rests.

import type { EditorStore } from '../../store/types';
import type { StoreLike } from '../canvasStore';
import { GRID_DOT_COLOUR, gridMetrics, gridOffset, type GridMetrics } from './gridMath';
import { CRISP_AFTER_MS } from './worldTransform';

/** The scales a drawn grid may be shown at before it is drawn afresh. */
const LEAST_SCALE = 0.5;
const MOST_SCALE = 2;

interface DrawnGrid {
  zoom: number;
  metrics: GridMetrics;
}

function writeTile(layer: HTMLElement, { metrics }: DrawnGrid, theme: EditorStore['theme']): void {
  const { spacing: g, radius: r, bleed: b } = metrics;
  const colour = GRID_DOT_COLOUR[theme === 'light' ? 'light' : 'dark'];
  // Scaled about the window's top left corner down to the least scale, it still reaches the far edges.
  const reach = `calc(${-(1 / LEAST_SCALE - 1) * 100}% - ${b}px)`;
  layer.style.left = layer.style.top = `${-b}px`;
  layer.style.right = layer.style.bottom = reach;
  layer.style.transformOrigin = `${b}px ${b}px`;
  layer.style.backgroundSize = `${g}px ${g}px`;
  layer.style.backgroundImage = `radial-gradient(circle at center, ${colour} 0, ${colour} ${Math.max(0, r - 0.6)}px, transparent ${r}px)`;
  // Tiles start at the layer's corner, b px outside the window; shifting them puts each dot centre on a
  // lattice point of the world (screen x = panX + k·g) once the layer is translated by the pan offset.
  const shift = (((b - g / 2) % g) + g) % g;
  layer.style.backgroundPosition = `${shift}px ${shift}px`;
}

function writeOffset(layer: HTMLElement, drawn: DrawnGrid, view: Pick<EditorStore, 'zoom' | 'panX' | 'panY'>, asTexture: boolean): void {
  const scale = view.zoom / drawn.zoom;
  const spacing = drawn.metrics.spacing * scale;
  const x = gridOffset(view.panX, spacing);
  const y = gridOffset(view.panY, spacing);
  const scaled = scale === 1 ? '' : ` scale(${scale})`;
  layer.style.transform = asTexture ? `translate3d(${x}px, ${y}px, 0)${scaled}` : `translate(${x}px, ${y}px)`;
  // Without the hint the engine rasterises a composited grid afresh whenever the fraction of a pixel
  // in its offset changes, which a pan does on nearly every frame.
  layer.style.willChange = asTexture ? 'transform' : 'auto';
}

/** Whether the grid drawn for one zoom, scaled, shows the lattice of `zoom`. */
function scalesTo(drawn: DrawnGrid, zoom: number): boolean {
  const scale = zoom / drawn.zoom;
  const wanted = gridMetrics(zoom);
  return (
    scale >= LEAST_SCALE &&
    scale <= MOST_SCALE &&
    wanted.multiplier === drawn.metrics.multiplier &&
    Math.abs(wanted.spacing - drawn.metrics.spacing * scale) < 1e-6 * wanted.spacing
  );
}

/**
 * `asTexture` tells whether the world above moves as a composited texture; the grid then does too.
 * While the world is painted afresh a composited grid would split the window into a layer under the
 * world and one above the grid, and each frame would paint both.
 */
export function bindDotGrid(layer: HTMLElement, store: StoreLike, asTexture: () => boolean = () => true): () => void {
  let timer: number | undefined;
  const draw = (state: EditorStore): DrawnGrid => {
    const drawn = { zoom: state.zoom, metrics: gridMetrics(state.zoom) };
    writeTile(layer, drawn, state.theme);
    return drawn;
  };
  let drawn = draw(store.getState());
  writeOffset(layer, drawn, store.getState(), asTexture());

  const drawAtRest = () => {
    timer = undefined;
    const state = store.getState();
    if (state.zoom === drawn.zoom) return;
    drawn = draw(state);
    writeOffset(layer, drawn, state, asTexture());
  };
  const unsubscribe = store.subscribe((state, previous) => {
    const zoomChanged = state.zoom !== previous.zoom;
    const moved = zoomChanged || state.panX !== previous.panX || state.panY !== previous.panY;
    let redrawn = false;
    if (moved && state.zoom !== drawn.zoom) {
      // A jump (fit, a zoom key) is no gesture: the grid is drawn for where the view now stays.
      const jumped = state.zoom === state.targetZoom && previous.zoom === previous.targetZoom;
      if (jumped || !asTexture() || !scalesTo(drawn, state.zoom)) {
        drawn = draw(state);
        redrawn = true;
      }
    }
    if (zoomChanged) {
      window.clearTimeout(timer);
      timer = state.zoom === drawn.zoom ? undefined : window.setTimeout(drawAtRest, CRISP_AFTER_MS);
    }
    if (!redrawn && state.theme !== previous.theme) writeTile(layer, drawn, state.theme);
    if (moved) writeOffset(layer, drawn, state, asTexture());
  });
  return () => {
    unsubscribe();
    window.clearTimeout(timer);
  };
}
