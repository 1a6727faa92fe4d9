// The frame around the selection, drawn in the world layer above every item: border, kind label,
// corner handles, rotation zones, the group drag surface and the anchors of a single arrow or line.
// Its sizes are written in screen pixels times the inverse zoom, a style variable bound here by
// direct writes, so zooming keeps them constant on screen without re-rendering anything.

import { useLayoutEffect, useMemo, useRef, type CSSProperties, type MouseEvent } from 'react';
import { useShallow } from 'zustand/react/shallow';
import { centre, type Box } from '../../document/itemBounds';
import { isEditingItem } from '../../store/itemsSlice';
import { editorStore, useEditor } from '../canvasStore';
import { placedItem } from '../gestures/liveMove';
import { ArrowEditor } from './ArrowEditor';
import { useFollowMove } from './followMove';
import { useFrozenOverlayBox } from './liveTransform';
import { leaveFocusedText } from './itemPress';
import { commonRotation, frameRadius, isLineLike, movingSet, selectionBox, selectionLabel, visibleSelection } from './selectionGeometry';
import { gestureZoom, startMove, startResize, startRotate } from './transformGestures';
import { CORNER_DIRECTION, type Corner } from './transformMath';
import './selectionOverlay.css';

const CORNERS: readonly Corner[] = ['nw', 'ne', 'se', 'sw'];
const ROTATE_CURSOR: Record<Corner, number> = { nw: 0, ne: 90, se: 180, sw: 270 };
/** A circle's or oval's handles sit on the ellipse at 45°. */
const ROUND_INSET = 0.1464;

/** Keeps `--inv-zoom` on the element at 1 / max(0.05, zoom). */
function bindInverseZoom(element: HTMLElement): () => void {
  const write = (zoom: number) => element.style.setProperty('--inv-zoom', String(1 / gestureZoom(zoom)));
  write(editorStore.getState().zoom);
  return editorStore.subscribe((state, previous) => {
    if (state.zoom !== previous.zoom) write(state.zoom);
  });
}

function cornerPlace(corner: Corner, round: boolean): CSSProperties {
  const { x, y } = CORNER_DIRECTION[corner];
  const at = (direction: number) => `${(round ? (direction < 0 ? ROUND_INSET : 1 - ROUND_INSET) : direction < 0 ? 0 : 1) * 100}%`;
  return { left: at(x), top: at(y), '--dir-x': x, '--dir-y': y } as CSSProperties;
}

/** Client position of the box centre, for the rotation gesture's angles. */
function screenCentre(box: Box) {
  const { zoom, panX, panY } = editorStore.getState();
  const { x, y } = centre(box);
  return { x: x * zoom + panX, y: y * zoom + panY };
}

export function SelectionOverlay() {
  const rootRef = useRef<HTMLDivElement>(null);
  const { items, selectedIds, tool, editingTextId } = useEditor(
    useShallow((state) => ({ items: state.items, selectedIds: state.selectedIds, tool: state.tool, editingTextId: state.editingTextId })),
  );
  const frozen = useFrozenOverlayBox();
  useLayoutEffect(() => bindInverseZoom(rootRef.current!), []);

  const stored = useMemo(() => (tool === 'eraser' ? [] : visibleSelection(items, selectedIds)), [tool, items, selectedIds]);
  const live = useFollowMove(rootRef, stored);
  const selection = live ? stored.map((item) => placedItem(item, live)) : stored;
  const box = frozen ?? selectionBox(selection);
  if (!box) return <div ref={rootRef} className="selection-overlay" />;

  const single = selection.length === 1 ? selection[0] : null;
  const line = single !== null && isLineLike(single);
  const anyUnlocked = selection.some((item) => !item.locked);
  const hasNode = selection.some((item) => item.kind === 'node');
  const showHandles = anyUnlocked && !line && !(single && isEditingItem(editingTextId, single.id));
  const round = single?.kind === 'shape' && (single.shape === 'circle' || single.shape === 'oval');
  const radius = frameRadius(selection, box);
  const groupSurface = anyUnlocked && tool !== 'hand' && (selection.length > 1 || single?.kind === 'stroke');

  const pressSurface = (event: MouseEvent) => {
    // Shift starts an additive marquee on the canvas instead.
    if (event.button !== 0 || event.shiftKey) return;
    event.stopPropagation();
    leaveFocusedText(event.target);
    const state = editorStore.getState();
    state.setEditingTextId(null);
    startMove(event, movingSet(state.items, visibleSelection(state.items, state.selectedIds)));
  };
  const pressCorner = (event: MouseEvent, corner: Corner, rotate: boolean) => {
    if (event.button !== 0 || tool === 'hand' || tool === 'eraser') return;
    event.stopPropagation();
    event.preventDefault();
    if (rotate) startRotate(event, screenCentre(box));
    else startResize(event, corner);
  };

  const frameStyle: CSSProperties = {
    left: box.x,
    top: box.y,
    width: box.w,
    height: box.h,
    transform: `rotate(${commonRotation(selection)}deg)`,
    borderRadius: radius === '50%' ? '50%' : `calc(${radius}px * var(--inv-zoom))`,
  };

  return (
    <div ref={rootRef} className="selection-overlay">
      <div className={`selection-frame${line ? ' is-line' : ''}`} style={frameStyle} data-testid="selection-frame">
        {groupSurface && <div className="selection-frame__surface" onMouseDown={pressSurface} />}
        <div className="selection-frame__label">{selectionLabel(selection)}</div>
        {showHandles &&
          CORNERS.map((corner) => (
            <div key={corner} className="selection-frame__corner" style={cornerPlace(corner, round)}>
              {!hasNode && (
                <div
                  className={`selection-frame__rotate is-${corner}`}
                  style={{ cursor: `var(--korvo-cursor-rotate-${ROTATE_CURSOR[corner]}, grab)` }}
                  aria-label="Rotate selection"
                  title="Drag to rotate (hold Shift for 15° steps)"
                  onMouseDown={(event) => pressCorner(event, corner, true)}
                />
              )}
              <div
                className={`selection-frame__handle is-${corner}`}
                aria-label={`Resize ${corner}`}
                onMouseDown={(event) => pressCorner(event, corner, false)}
              />
            </div>
          ))}
      </div>
      {single && line && <ArrowEditor item={single} />}
    </div>
  );
}
