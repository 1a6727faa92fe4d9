// The dot grid behind the world: one repeated background whose translation stays below one tile.

import type { EditorStore } from '../../store/types';
import type { StoreLike } from '../canvasStore';
import { GRID_DOT_COLOUR, gridMetrics, gridOffset, type GridMetrics } from './gridMath';

function writeTile(layer: HTMLElement, metrics: GridMetrics, theme: EditorStore['theme']): void {
  const { spacing: g, radius: r, bleed: b } = metrics;
  const colour = GRID_DOT_COLOUR[theme === 'light' ? 'light' : 'dark'];
  layer.style.inset = `${-b}px`;
  layer.style.backgroundSize = `${g}px ${g}px`;
  layer.style.backgroundImage = `radial-gradient(circle at center, ${colour} 0, ${colour} ${Math.max(0, r - 0.6)}px, transparent ${r}px)`;
  // Tiles start at the layer's corner, b px outside the window; shifting them puts each dot centre on a
  // lattice point of the world (screen x = panX + k·g) once the layer is translated by the pan offset.
  const shift = (((b - g / 2) % g) + g) % g;
  layer.style.backgroundPosition = `${shift}px ${shift}px`;
}

function writeOffset(layer: HTMLElement, metrics: GridMetrics, panX: number, panY: number, asTexture: boolean): void {
  const x = gridOffset(panX, metrics.spacing);
  const y = gridOffset(panY, metrics.spacing);
  layer.style.transform = asTexture ? `translate3d(${x}px, ${y}px, 0)` : `translate(${x}px, ${y}px)`;
  // Without the hint the engine rasterises a composited grid afresh whenever the fraction of a pixel
  // in its offset changes, which a pan does on nearly every frame.
  layer.style.willChange = asTexture ? 'transform' : 'auto';
}

/**
 * `asTexture` tells whether the world above moves as a composited texture; the grid then does too.
 * While the world is painted afresh a composited grid would split the window into a layer under the
 * world and one above the grid, and each frame would paint both.
 */
export function bindDotGrid(layer: HTMLElement, store: StoreLike, asTexture: () => boolean = () => true): () => void {
  const initial = store.getState();
  let metrics = gridMetrics(initial.zoom);
  writeTile(layer, metrics, initial.theme);
  writeOffset(layer, metrics, initial.panX, initial.panY, asTexture());
  return store.subscribe((state, previous) => {
    const zoomChanged = state.zoom !== previous.zoom;
    if (zoomChanged) metrics = gridMetrics(state.zoom);
    if (zoomChanged || state.theme !== previous.theme) writeTile(layer, metrics, state.theme);
    if (zoomChanged || state.panX !== previous.panX || state.panY !== previous.panY) writeOffset(layer, metrics, state.panX, state.panY, asTexture());
  });
}
