// The eraser: a left press on the canvas erases under the pointer, and so does every move while the
// button stays down and the eraser stays chosen. Moves over interface chrome erase nothing.

import { insideChromeOrControl as overChrome } from '../../chromeMark';
import type { Point } from '../../document/types';
import { screenToWorld } from '../../store/viewMath';
import { editorStore } from '../canvasStore';
import { eraserTarget } from './eraserHits';

/** Removes what lies under the screen point: one item, else one connection. */
export function eraseAt(screen: Point): void {
  const state = editorStore.getState();
  const point = screenToWorld(state, screen.x, screen.y);
  const target = eraserTarget(state.items, state.connections, point, state.zoom);
  if (!target) return;
  if ('item' in target) state.removeItem(target.item.id);
  else state.removeConnection(target.connection.id);
}

export function startErasing(event: { clientX: number; clientY: number; button: number; target: EventTarget | null }): void {
  if (event.button !== 0 || overChrome(event.target) || editorStore.getState().tool !== 'eraser') return;
  eraseAt({ x: event.clientX, y: event.clientY });
  const stop = () => {
    window.removeEventListener('mousemove', onMove);
    window.removeEventListener('mouseup', stop);
    window.removeEventListener('blur', stop);
  };
  const onMove = (move: MouseEvent) => {
    if (editorStore.getState().tool !== 'eraser' || (move.buttons & 1) === 0) {
      stop();
      return;
    }
    if (!overChrome(move.target)) eraseAt({ x: move.clientX, y: move.clientY });
  };
  window.addEventListener('mousemove', onMove);
  window.addEventListener('mouseup', stop);
  window.addEventListener('blur', stop);
}
