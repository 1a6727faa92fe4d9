// Where the mascot's eyes look: toward the pointer, further the further away it is, up to 2.2
// units sideways and 1.5 up or down, reached 350 px away. Shown offsets ease 18 % per frame.

export interface Offset {
  x: number;
  y: number;
}

const REACH_PX = 350;
const EASE = 0.18;
const SETTLED = 0.015;

export function gazeTarget(dx: number, dy: number): Offset {
  const distance = Math.hypot(dx, dy);
  if (distance < 1) return { x: 0, y: 0 };
  const angle = Math.atan2(dy, dx);
  const reach = Math.min(1, distance / REACH_PX);
  return { x: Math.cos(angle) * 2.2 * reach, y: Math.sin(angle) * 1.5 * reach };
}

/** One frame of easing; null once the shown offset is close enough to stop animating. */
export function easeGaze(shown: Offset, target: Offset): Offset | null {
  if (Math.abs(target.x - shown.x) <= SETTLED && Math.abs(target.y - shown.y) <= SETTLED) return null;
  return { x: shown.x + (target.x - shown.x) * EASE, y: shown.y + (target.y - shown.y) * EASE };
}

/** Screen pixels per unit of the face's drawing (88 px wide for 20 units). */
export const FACE_PX_PER_UNIT = 4.4;

/**
 * The eyes' CSS transform: shifted by the offset and turned 1.5° per unit of sideways offset, about
 * the point between the eyes (the layer's transform origin). A CSS transform on a layer of their
 * own moves the eyes without drawing the face again.
 */
export function eyesTransform(offset: Offset): string {
  const x = (offset.x * FACE_PX_PER_UNIT).toFixed(2);
  const y = (offset.y * FACE_PX_PER_UNIT).toFixed(2);
  return `translate(${x}px, ${y}px) rotate(${(offset.x * 1.5).toFixed(3)}deg)`;
}
