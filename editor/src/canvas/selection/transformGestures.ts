// Moving, resizing and rotating the selection. Each gesture notes the content before it, writes
// live (unrecorded) store updates at most once a frame, and once it has really started ends with
// one history step holding that content and one save.

import { centre } from '../../document/itemBounds';
import type { Item } from '../../document/types';
import type { HistorySnapshot, PositionUpdate } from '../../store/types';
import { editorStore } from '../canvasStore';
import { formDragGroup, type DragGroup } from '../gestures/dragGroup';
import { followPointer, type PointerStart } from '../gestures/followPointer';
import { showGestureCursor } from '../gestures/gestureCursor';
import { setLivePositions } from '../gestures/liveMove';
import { freezeOverlayBox } from './liveTransform';
import { commonRotation, selectionBox, visibleSelection } from './selectionGeometry';
import { movedPositions, resizePatches, rotatePatches, rotationAngle, type Corner, type TransformStart } from './transformMath';

/** Screen travel, |dx| + |dy|, after which a press on an item is a move rather than a click. */
const MOVE_THRESHOLD_PX = 3;

/** Zoom as the gestures divide by it: below 0.05 the handles and drags act as at 0.05. */
export const gestureZoom = (zoom: number) => Math.max(0.05, Number.isFinite(zoom) ? zoom : 1);

function snapshot(): HistorySnapshot {
  const { items, connections } = editorStore.getState();
  return { items, connections };
}

/** Ends a gesture: one step when it started, and nothing at all otherwise. */
function finish(before: HistorySnapshot, started: boolean): void {
  if (started) editorStore.getState().commitHistory(before);
}

/**
 * Drags `moving` (locked members stay) with the pointer, snapping absolute positions to the grid.
 * Where every moved item has an element, the elements move as one group and the store takes the
 * positions at the drop; otherwise (far out, or once the group has ended early) each frame writes them.
 * The group forms at the press, so that it is ready when the pointer has gone far enough to drag.
 */
export function startMove(start: PointerStart & { target?: EventTarget | null }, moving: readonly Item[]): void {
  const state = editorStore.getState();
  const unlocked = moving.filter((item) => !item.locked);
  const starts = unlocked.map((item) => ({ id: item.id, x: item.x, y: item.y }));
  if (starts.length === 0) return;
  const before = snapshot();
  const zoom = gestureZoom(state.zoom);
  let moved = false;
  let group: DragGroup | null = null;
  /** The positions shown, when the store does not hold them yet. */
  let unstored: PositionUpdate[] | null = null;
  const store = (positions: PositionUpdate[]) => {
    unstored = null;
    editorStore.getState().setItemsPositions(positions);
  };
  let hideCursor = () => {};
  const endGroup = () => {
    group = null;
    setLivePositions(null);
  };
  group = formDragGroup(unlocked, start.target ?? null, endGroup);
  followPointer(start, {
    onStep({ dx, dy }) {
      if (!moved) {
        moved = Math.abs(dx) + Math.abs(dy) > MOVE_THRESHOLD_PX;
        if (!moved) return;
        hideCursor = showGestureCursor('grabbing');
        // One ended before the drag began (an edit, a new element) is formed again: nothing has moved yet.
        group ??= formDragGroup(unlocked, start.target ?? null, endGroup);
      }
      const positions = movedPositions(starts, dx / zoom, dy / zoom, editorStore.getState().gridSnap);
      if (!group) return store(positions);
      group.place(positions);
      unstored = positions;
      setLivePositions(new Map(positions.map(({ id, x, y }) => [id, { x, y }])));
    },
    onEnd() {
      hideCursor();
      group?.dissolve();
      endGroup();
      if (unstored) store(unstored);
      finish(before, moved);
    },
  });
}

/** The unlocked, shown selection with its box and shared rotation, or null when nothing may change. */
function transformStart(): TransformStart | null {
  const { items, selectedIds } = editorStore.getState();
  const selection = visibleSelection(items, selectedIds);
  const box = selectionBox(selection);
  const unlocked = selection.filter((item) => !item.locked);
  if (!box || unlocked.length === 0) return null;
  return { box, rotation: commonRotation(selection), items: unlocked };
}

export function startResize(start: PointerStart, corner: Corner): void {
  const from = transformStart();
  if (!from) return;
  const before = snapshot();
  const zoom = gestureZoom(editorStore.getState().zoom);
  let started = false;
  followPointer(start, {
    bodyClass: `korvo-resizing-${corner}`,
    onStep({ dx, dy, shiftKey }) {
      const patches = resizePatches(from, corner, dx / zoom, dy / zoom, shiftKey);
      if (!patches) return;
      started = true;
      editorStore.getState().updateItems(patches);
    },
    onEnd: () => finish(before, started),
  });
}

/** Rotation about the selection box's centre; `pivotOnScreen` is that centre in client pixels. */
export function startRotate(start: PointerStart, pivotOnScreen: { x: number; y: number }): void {
  const from = transformStart();
  const { items, selectedIds } = editorStore.getState();
  if (!from || visibleSelection(items, selectedIds).some((item) => item.kind === 'node')) return;
  const before = snapshot();
  const pivot = centre(from.box);
  const angleOf = (x: number, y: number) => Math.atan2(y - pivotOnScreen.y, x - pivotOnScreen.x);
  const startAngle = angleOf(start.clientX, start.clientY);
  let started = false;
  freezeOverlayBox(from.box);
  followPointer(start, {
    bodyClass: 'korvo-rotating',
    onStep({ clientX, clientY, shiftKey }) {
      const angle = rotationAngle(startAngle, angleOf(clientX, clientY), shiftKey);
      if (angle === null) return;
      started = true;
      editorStore.getState().updateItems(rotatePatches(from, pivot, angle));
    },
    onEnd() {
      freezeOverlayBox(null);
      finish(before, started);
    },
  });
}
