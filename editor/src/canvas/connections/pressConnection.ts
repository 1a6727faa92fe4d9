import type { MouseEvent } from 'react';
import { editorStore } from '../canvasStore';

/** A left press on a connection's line or pill selects it; the canvas never sees it, so no background gesture clears it. */
export function pressConnection(event: MouseEvent, id: string): void {
  if (event.button !== 0) return;
  event.stopPropagation();
  editorStore.getState().selectConnection(id);
}
