// Dragging a new connection out of a node card's side handle: the drag looks for a card under the
// pointer, and the release connects to it, makes a new connected card, or cancels. Escape, a lost
// window focus or a release anywhere end it, so no drag is ever left behind.

import { anchorPoint } from '../../document/connectionGeometry';
import { boxHolds, sizeOr } from '../../document/itemBounds';
import { kindOf } from '../../document/itemKinds';
import type { Item, Point } from '../../document/types';
import { screenToWorld } from '../../store/viewMath';
import { editorStore } from '../canvasStore';
import { followPointer, type PointerStart } from '../gestures/followPointer';
import type { HandleSide } from '../items/itemGestures';

/** A drop target's box is widened by this much on every side. */
const TARGET_REACH = 15;
/** Released farther than this from the start (|dx| + |dy|, world units), an empty drop makes a new card. */
const NEW_NODE_TRAVEL = 25;

/** The first card, in item order, that is not the source and whose widened box holds the point. */
export function dropTarget(items: readonly Item[], sourceId: string, point: Point): Item | null {
  for (const item of items) {
    if (item.id === sourceId || item.hidden || (item.kind !== 'node' && item.kind !== 'sticky')) continue;
    const box = { x: item.x, y: item.y, ...sizeOr(item, kindOf(item).facing) };
    if (boxHolds(box, 0, point, TARGET_REACH)) return item;
  }
  return null;
}

export type DropOutcome = 'connect' | 'newNode' | 'cancel';

export function dropOutcome(targetId: string | null, start: Point, end: Point): DropOutcome {
  if (targetId) return 'connect';
  return Math.abs(end.x - start.x) + Math.abs(end.y - start.y) > NEW_NODE_TRAVEL ? 'newNode' : 'cancel';
}

/** Announces the outcome of a drop; the canvas hands in the editor's toast. */
export type Announce = (text: string) => void;

export function startConnectionDrag(start: PointerStart, source: Item, side: HandleSide, announce: Announce): void {
  const anchor = anchorPoint(source, side);
  editorStore.getState().startConnecting(source.id, side, anchor.x, anchor.y);
  let last: Point = { x: anchor.x, y: anchor.y };

  const track = (clientX: number, clientY: number) => {
    const state = editorStore.getState();
    last = screenToWorld(state, clientX, clientY);
    state.updateConnecting(last.x, last.y, dropTarget(state.items, source.id, last)?.id ?? null);
  };

  followPointer(start, {
    cancelOnEscape: true,
    onStep: ({ clientX, clientY }) => track(clientX, clientY),
    onEnd(cancelled) {
      const state = editorStore.getState();
      const drag = state.activeConnecting;
      // Deleting the source meanwhile already ended the drag.
      if (!drag || drag.fromId !== source.id) return;
      if (cancelled) {
        state.cancelConnecting();
        return;
      }
      switch (dropOutcome(drag.targetId, anchor, last)) {
        case 'connect': {
          const count = state.connections.length;
          state.finishConnecting(drag.targetId);
          // A second connection between the same two cards is refused without a word.
          if (editorStore.getState().connections.length > count) announce('Connected nodes');
          break;
        }
        case 'newNode':
          state.finishConnectingWithNewNode(last.x, last.y);
          announce('Child node created');
          break;
        case 'cancel':
          state.cancelConnecting();
      }
    },
  });
}
