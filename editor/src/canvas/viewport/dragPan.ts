// Drag panning with the middle or right button, the hand tool or Space held, ending in a fling.

import type { MouseEvent as ReactMouseEvent } from 'react';
import { insideChromeOrControl } from '../../chromeMark';
import { editorStore } from '../canvasStore';
import { getGestureState, setGestureState } from './gestureState';
import { PanVelocity } from './panVelocity';

const GRABBING_CLASS = 'korvo-grabbing';
const CONTEXT_MENU_GRACE_MS = 120;
const CONTEXT_MENU_TRAVEL_PX = 4;
const FLING_HAND = 115;
const FLING_BUTTON = 85;

let contextMenuBlockedUntil = 0;

/** The canvas cancels its context menu while panning, while Space is held and just after a right-button pan. */
export function shouldSuppressContextMenu(now = performance.now()): boolean {
  const { panning, spaceHeld } = getGestureState();
  return panning || spaceHeld || now < contextMenuBlockedUntil;
}

/**
 * Starts a drag pan when the press qualifies and returns true; false leaves the press to the other
 * canvas gestures.
 */
export function startDragPan(event: ReactMouseEvent): boolean {
  const state = editorStore.getState();
  if (state.previewMode || insideChromeOrControl(event.target)) return false;
  const byButton = event.button === 1 || event.button === 2;
  const byHand = event.button === 0 && (state.tool === 'hand' || getGestureState().spaceHeld);
  if (!byButton && !byHand) return false;

  event.preventDefault();
  setGestureState({ panning: true });
  document.body.classList.add(GRABBING_CLASS);
  state.setPanTarget(state.panX, state.panY);

  const velocity = new PanVelocity(performance.now());
  const multiplier = byButton ? FLING_BUTTON : FLING_HAND;
  const rightButton = event.button === 2;
  let lastX = event.clientX;
  let lastY = event.clientY;
  let pendingX = 0;
  let pendingY = 0;
  let travelled = 0;
  let frame = 0;

  const flush = () => {
    frame = 0;
    if (pendingX === 0 && pendingY === 0) return;
    const { targetPanX, targetPanY, setPanTarget } = editorStore.getState();
    setPanTarget(targetPanX + pendingX, targetPanY + pendingY);
    pendingX = 0;
    pendingY = 0;
  };
  const onMove = (move: MouseEvent) => {
    const dx = move.clientX - lastX;
    const dy = move.clientY - lastY;
    lastX = move.clientX;
    lastY = move.clientY;
    velocity.move(dx, dy, performance.now());
    pendingX += dx;
    pendingY += dy;
    travelled += Math.abs(dx) + Math.abs(dy);
    if (frame === 0) frame = requestAnimationFrame(flush);
  };
  const onUp = () => {
    window.removeEventListener('mousemove', onMove);
    window.removeEventListener('mouseup', onUp);
    if (frame !== 0) cancelAnimationFrame(frame);
    flush();
    const now = performance.now();
    const fling = velocity.fling(now, multiplier);
    if (fling) {
      const { targetPanX, targetPanY, setPanTarget } = editorStore.getState();
      setPanTarget(targetPanX + fling.dx, targetPanY + fling.dy);
    }
    if (rightButton && travelled > CONTEXT_MENU_TRAVEL_PX) contextMenuBlockedUntil = now + CONTEXT_MENU_GRACE_MS;
    setGestureState({ panning: false });
    document.body.classList.remove(GRABBING_CLASS);
  };
  window.addEventListener('mousemove', onMove);
  window.addEventListener('mouseup', onUp);
  return true;
}
