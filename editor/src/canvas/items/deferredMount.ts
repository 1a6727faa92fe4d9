// When many items arrive at once (opening a large board), the ones outside the window are mounted in
// slices over the following frames, so the first picture does not wait for the whole board.

import { useEffect, useRef, useState } from 'react';
import { visualBounds } from '../../document/itemBounds';
import type { Item } from '../../document/types';

/** Arrivals below this size mount at once. */
const BULK_ARRIVAL = 400;
const SLICE = 800;
/** Screen margin, in px, around the window within which items mount first. */
const MARGIN = 400;

export interface ViewBox {
  zoom: number;
  panX: number;
  panY: number;
  width: number;
  height: number;
}

/** True when what the item draws, with the margin, may meet the window under the given view. */
export function meetsWindow(item: Item, view: ViewBox): boolean {
  const bounds = visualBounds(item);
  if (!bounds) return true;
  const left = bounds.left * view.zoom + view.panX;
  const top = bounds.top * view.zoom + view.panY;
  const right = bounds.right * view.zoom + view.panX;
  const bottom = bounds.bottom * view.zoom + view.panY;
  return right >= -MARGIN && bottom >= -MARGIN && left <= view.width + MARGIN && top <= view.height + MARGIN;
}

/**
 * Returns the ids whose mounting is still deferred. A bulk arrival defers its items outside the window;
 * each following frame releases one slice of them.
 */
export function useDeferredMount(items: readonly Item[], view: () => ViewBox): ReadonlySet<string> {
  const known = useRef(new Set<string>());
  const deferred = useRef(new Set<string>());
  const [, setReleased] = useState(0);

  const arrivals = items.filter((item) => !known.current.has(item.id));
  if (arrivals.length > 0) {
    const bulk = arrivals.length >= BULK_ARRIVAL;
    const current = bulk ? view() : null;
    for (const item of arrivals) {
      known.current.add(item.id);
      if (current && !meetsWindow(item, current)) deferred.current.add(item.id);
    }
  }

  const pending = deferred.current.size;
  useEffect(() => {
    if (pending === 0) return;
    const frame = requestAnimationFrame(() => {
      let released = 0;
      for (const id of deferred.current) {
        deferred.current.delete(id);
        if (++released === SLICE) break;
      }
      setReleased((count) => count + released);
    });
    return () => cancelAnimationFrame(frame);
  }, [pending]);

  return deferred.current;
}
