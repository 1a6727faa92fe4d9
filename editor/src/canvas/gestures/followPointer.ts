// One pointer gesture after its mouse-down: moves and the release are followed on the whole window
// (so the gesture goes on outside the canvas), moves are coalesced to one update per animation
// frame, and the release applies the last pending update before the gesture ends.

export interface PointerStep {
  /** Screen displacement from the mouse-down. */
  dx: number;
  dy: number;
  clientX: number;
  clientY: number;
  shiftKey: boolean;
}

export interface PointerFollower {
  /** Called at most once per frame with the latest pointer. */
  onStep(step: PointerStep): void;
  /** Called once at the end; `cancelled` when Escape or a lost window focus ended the gesture. */
  onEnd(cancelled: boolean): void;
  /** Escape ends the gesture as cancelled (and goes no further). */
  cancelOnEscape?: boolean;
  /** Cursor class put on the body for the gesture's length. */
  bodyClass?: string;
}

export interface PointerStart {
  clientX: number;
  clientY: number;
}

/** Follows the pointer from `start`; returns a function that ends the gesture as cancelled. */
export function followPointer(start: PointerStart, follower: PointerFollower): () => void {
  let pending: PointerStep | null = null;
  let frame = 0;
  let ended = false;

  const flush = () => {
    frame = 0;
    if (!pending) return;
    const step = pending;
    pending = null;
    follower.onStep(step);
  };
  const onMove = (event: MouseEvent) => {
    pending = {
      dx: event.clientX - start.clientX,
      dy: event.clientY - start.clientY,
      clientX: event.clientX,
      clientY: event.clientY,
      shiftKey: event.shiftKey,
    };
    if (frame === 0) frame = requestAnimationFrame(flush);
  };
  const end = (cancelled: boolean) => {
    if (ended) return;
    ended = true;
    window.removeEventListener('mousemove', onMove);
    window.removeEventListener('mouseup', onUp);
    window.removeEventListener('keydown', onKey, true);
    window.removeEventListener('blur', onBlur);
    if (frame !== 0) cancelAnimationFrame(frame);
    if (!cancelled) flush();
    if (follower.bodyClass) document.body.classList.remove(follower.bodyClass);
    follower.onEnd(cancelled);
  };
  const onUp = (event: MouseEvent) => {
    onMove(event);
    end(false);
  };
  const onKey = (event: KeyboardEvent) => {
    if (event.key !== 'Escape' || !follower.cancelOnEscape) return;
    event.preventDefault();
    event.stopPropagation();
    end(true);
  };
  const onBlur = () => end(true);

  if (follower.bodyClass) document.body.classList.add(follower.bodyClass);
  window.addEventListener('mousemove', onMove);
  window.addEventListener('mouseup', onUp);
  window.addEventListener('keydown', onKey, true);
  window.addEventListener('blur', onBlur);
  return () => end(true);
}
