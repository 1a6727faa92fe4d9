// Runs the view easing one animation frame at a time while the view has not reached its target.

import type { StoreLike } from '../canvasStore';
import { isUnsettled } from '../../store/viewMath';

const FIRST_FRAME_MS = 16;
const MAX_FRAME_MS = 64;

/** Starts the loop now and whenever a target changes; returns the function that stops it for good. */
export function startEasingLoop(store: StoreLike): () => void {
  let frame = 0;
  let previousTime = 0;

  const step = (now: number) => {
    frame = 0;
    const dt = previousTime === 0 ? FIRST_FRAME_MS : Math.min(MAX_FRAME_MS, now - previousTime);
    previousTime = now;
    store.getState().tick(dt);
    if (isUnsettled(store.getState())) frame = requestAnimationFrame(step);
    else previousTime = 0;
  };
  const start = () => {
    if (frame !== 0 || !isUnsettled(store.getState())) return;
    previousTime = 0;
    frame = requestAnimationFrame(step);
  };

  start();
  const unsubscribe = store.subscribe((state, previous) => {
    if (state.targetZoom !== previous.targetZoom || state.targetPanX !== previous.targetPanX || state.targetPanY !== previous.targetPanY) start();
  });
  return () => {
    unsubscribe();
    if (frame !== 0) cancelAnimationFrame(frame);
    frame = 0;
  };
}
