// Keeps the selection frame over the selection while a move runs without writing the store (see
// gestures/liveMove.ts). While the moved items keep their arrangement, the frame rides on one
// composited translation and nothing is drawn again; only when the box changes size (items snapping
// by different amounts) is the frame drawn afresh, with the live positions.

import { useLayoutEffect, useMemo, useRef, useState, type RefObject } from 'react';
import { gestureBox, type Box } from '../../document/itemBounds';
import type { Item } from '../../document/types';
import { getLivePositions, subscribeLivePositions, type LivePositions } from '../gestures/liveMove';

/** The union of the items' gesture boxes, each moved to its position in `positions`. */
function movedBox(items: readonly Item[], boxes: readonly Box[], positions: LivePositions | null): Box | null {
  if (items.length === 0) return null;
  let left = Infinity;
  let top = Infinity;
  let right = -Infinity;
  let bottom = -Infinity;
  for (let k = 0; k < items.length; k++) {
    const at = positions?.get(items[k].id);
    const x = boxes[k].x + (at ? at.x - items[k].x : 0);
    const y = boxes[k].y + (at ? at.y - items[k].y : 0);
    left = Math.min(left, x);
    top = Math.min(top, y);
    right = Math.max(right, x + boxes[k].w);
    bottom = Math.max(bottom, y + boxes[k].h);
  }
  return { x: left, y: top, w: right - left, h: bottom - top };
}

/**
 * Moves `element` (the overlay drawn for `selection`, the stored items) with a running move. Returns
 * the live positions to draw the selection at: null, or those of the last change of the box's size.
 */
export function useFollowMove(element: RefObject<HTMLElement | null>, selection: readonly Item[]): LivePositions | null {
  const [drawn, setDrawn] = useState<LivePositions | null>(null);
  const boxes = useMemo(() => selection.map(gestureBox), [selection]);
  const latest = useRef({ selection, boxes, drawn });
  latest.current = { selection, boxes, drawn };

  useLayoutEffect(() => {
    const follow = () => {
      const style = element.current?.style;
      if (!style) return;
      const { selection, boxes, drawn } = latest.current;
      const live = getLivePositions();
      const now = live && movedBox(selection, boxes, live);
      const shown = movedBox(selection, boxes, drawn);
      if (!now || !shown) {
        style.transform = style.willChange = '';
        if (drawn !== live) setDrawn(live);
        return;
      }
      if (now.w !== shown.w || now.h !== shown.h) return setDrawn(live);
      style.willChange = 'transform';
      style.transform = `translate(${now.x - shown.x}px, ${now.y - shown.y}px)`;
    };
    follow();
    return subscribeLivePositions(follow);
  });
  return drawn;
}
