// Screen state of a running selection gesture that the overlay reads: the box it keeps while a
// rotation runs. Kept outside the editor store, whose changes would reach every subscriber.

import { useSyncExternalStore } from 'react';
import type { Box } from '../../document/itemBounds';

let frozenBox: Box | null = null;
const listeners = new Set<() => void>();

export function freezeOverlayBox(box: Box | null): void {
  frozenBox = box;
  for (const listener of listeners) listener();
}

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export function useFrozenOverlayBox(): Box | null {
  return useSyncExternalStore(
    subscribe,
    () => frozenBox,
    () => frozenBox,
  );
}
