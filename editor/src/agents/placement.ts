// Where agent-made items land when the command gives no position: centred under the middle of the
// window, each successive item 32 right and 24 down of the previous one, the seventh back on the first.

import type { Point } from '../document/types';
import type { ViewFields } from '../store/types';

const FAN_STEPS = 6;
const STEP_X = 32;
const STEP_Y = 24;
const MIN_ZOOM = 0.1;
const FALLBACK_WINDOW = { width: 1200, height: 800 };

export type WindowSize = { width: number; height: number } | null;

/** The canvas point under the middle of the window (zoom taken as at least 0.1). */
export function viewCentre(view: Pick<ViewFields, 'zoom' | 'panX' | 'panY'>, window: WindowSize): Point {
  const { width, height } = window ?? FALLBACK_WINDOW;
  const zoom = Math.max(MIN_ZOOM, view.zoom);
  return { x: (width / 2 - view.panX) / zoom, y: (height / 2 - view.panY) / zoom };
}

export interface DefaultPlacement {
  /** The top-left corner for a w by h box; counts one placement. */
  next(centre: Point, w: number, h: number): Point;
}

/** One counter per editor run; it keeps counting across batches. */
export function createDefaultPlacement(): DefaultPlacement {
  let count = 0;
  return {
    next(centre, w, h) {
      const k = count % FAN_STEPS;
      count += 1;
      return { x: Math.round(centre.x - w / 2 + STEP_X * k), y: Math.round(centre.y - h / 2 + STEP_Y * k) };
    },
  };
}
