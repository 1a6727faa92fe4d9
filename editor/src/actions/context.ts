// The page's action context, and a helper every creation action shares.

import type { Point } from '../document/types';
import { useEditorStore } from '../store/store';
import { screenToWorld } from '../store/viewMath';
import { screenStore } from './screen';
import { showToast } from './toast';
import type { ActionContext } from './types';

export const pageActionContext: ActionContext = {
  editor: useEditorStore,
  screen: screenStore,
  toast: showToast,
  windowSize: () => ({ width: window.innerWidth, height: window.innerHeight }),
};

/** The world point under the middle of the window. */
export function viewCentre(ctx: ActionContext): Point {
  const { width, height } = ctx.windowSize();
  return screenToWorld(ctx.editor.getState(), width / 2, height / 2);
}
