// Native listeners of the canvas root: the non-passive wheel listener, the tracked keys and the
// context-menu guard.

import { editorStore } from '../canvasStore';
import { shouldSuppressContextMenu } from './dragPan';
import { trackViewportKeys } from './keyboardState';
import { classifyWheel, leaveWheelToPage } from './wheel';

export function bindViewportInput(root: HTMLElement): () => void {
  const keys = trackViewportKeys();

  const onWheel = (event: WheelEvent) => {
    if (leaveWheelToPage(event.target, root)) return;
    event.preventDefault();
    const action = classifyWheel(event, keys.controlDown(), window.innerHeight);
    const state = editorStore.getState();
    if (action.kind === 'pan') state.panBy(action.dx, action.dy);
    else state.zoomBy(action.delta, action.x, action.y);
  };
  const onContextMenu = (event: MouseEvent) => {
    if (shouldSuppressContextMenu()) event.preventDefault();
  };

  root.addEventListener('wheel', onWheel, { passive: false });
  root.addEventListener('contextmenu', onContextMenu);
  return () => {
    keys.dispose();
    root.removeEventListener('wheel', onWheel);
    root.removeEventListener('contextmenu', onContextMenu);
  };
}
