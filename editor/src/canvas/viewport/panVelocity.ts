// Pointer velocity of a drag pan and the fling it leaves behind on release.

const STALE_GAP_MS = 80;
const MIN_MOVE_GAP_MS = 4;
const FLING_WINDOW_MS = 60;
const MIN_FLING_SPEED = 0.1;
const MAX_FLING_PX = 500;

export class PanVelocity {
  vx = 0;
  vy = 0;
  private lastMoveAt: number;

  constructor(startedAt: number) {
    this.lastMoveAt = startedAt;
  }

  /** Records one move of (dx, dy) px at time `now` (ms). */
  move(dx: number, dy: number, now: number): void {
    const dt = Math.max(MIN_MOVE_GAP_MS, now - this.lastMoveAt);
    this.lastMoveAt = now;
    if (dt > STALE_GAP_MS) {
      this.vx = dx / dt;
      this.vy = dy / dt;
    } else {
      this.vx = 0.62 * this.vx + 0.38 * (dx / dt);
      this.vy = 0.62 * this.vy + 0.38 * (dy / dt);
    }
  }

  /** The glide to add to the target pan on release, or null when the pointer had come to rest. */
  fling(now: number, multiplier: number): { dx: number; dy: number } | null {
    if (now - this.lastMoveAt >= FLING_WINDOW_MS || Math.hypot(this.vx, this.vy) <= MIN_FLING_SPEED) return null;
    const limit = (value: number) => Math.max(-MAX_FLING_PX, Math.min(MAX_FLING_PX, value));
    return { dx: limit(this.vx * multiplier), dy: limit(this.vy * multiplier) };
  }
}
