// The full-window overlay of the draw tool: a drag becomes a freehand stroke with the chosen pen, or
// a shape with the shape tool. Only its own preview re-renders while drawing; the board gets one
// item, one history step and one save, at the release. With Space held it lets presses through so
// the canvas pans.

import { useRef, useState, type MouseEvent } from 'react';
import { useShallow } from 'zustand/react/shallow';
import type { Point, ShapeKind } from '../../document/types';
import { editorStore, useEditor } from '../canvasStore';
import { followPointer } from '../gestures/followPointer';
import { DrawingToolbar } from './DrawingToolbar';
import { lineWidth, shapeGeometry, shapeItem, squared, strokeItem } from './finishedItems';
import { penOf, type Sample } from './pens';
import { addSample, firstSample } from './sampling';
import { StrokePreview } from './strokePreview';
import './drawing.css';

interface ShapeDraft {
  shape: ShapeKind;
  from: Point;
  to: Point;
  square: boolean;
}

const CLOSED = new Set<ShapeKind>(['rect', 'circle', 'oval']);

function ShapePreview({ draft, colour, filled }: { draft: ShapeDraft; colour: string; filled: boolean }) {
  const to = draft.square && (draft.shape === 'rect' || draft.shape === 'circle') ? squared(draft.from, draft.to) : draft.to;
  const { d, x, y } = shapeGeometry(draft.shape, draft.from, to);
  return (
    <svg className="drawing-overlay__shape" width="100%" height="100%">
      <path
        d={d}
        transform={`translate(${x} ${y})`}
        fill={filled && CLOSED.has(draft.shape) ? colour : 'none'}
        stroke={colour}
        strokeWidth={2.5}
        strokeLinecap="round"
        strokeLinejoin="round"
      />
    </svg>
  );
}

export function DrawingOverlay() {
  const { tool, drawShape, brushColor, shapeFilled } = useEditor(
    useShallow((state) => ({ tool: state.tool, drawShape: state.drawShape, brushColor: state.brushColor, shapeFilled: state.shapeFilled })),
  );
  const doneRef = useRef<HTMLDivElement>(null);
  const tailRef = useRef<HTMLCanvasElement>(null);
  const [strokeOpacity, setStrokeOpacity] = useState<number | null>(null);
  const [shapeDraft, setShapeDraft] = useState<ShapeDraft | null>(null);

  if (tool !== 'draw') return null;

  const drawFreehand = (start: Point) => {
    const state = editorStore.getState();
    const brush = { penType: state.penType, brushSize: state.brushSize, brushColor: state.brushColor };
    const pen = penOf(brush.penType);
    const width = lineWidth(brush);
    const samples: Sample[] = [firstSample(start, width)];
    const preview = new StrokePreview(doneRef.current!, tailRef.current!, pen, width, brush.brushColor);
    preview.update(samples);
    setStrokeOpacity(pen.opacity);
    // Every move is sampled; the preview catches up once a frame.
    const onMove = (event: globalThis.MouseEvent) => addSample(samples, { x: event.clientX, y: event.clientY }, pen, width);
    window.addEventListener('mousemove', onMove);
    followPointer(
      { clientX: start.x, clientY: start.y },
      {
        onStep: () => preview.update(samples),
        onEnd() {
          window.removeEventListener('mousemove', onMove);
          preview.clear();
          setStrokeOpacity(null);
          const view = editorStore.getState();
          view.addItem(strokeItem(samples, brush, view));
        },
      },
    );
  };

  const drawShapeDrag = (start: Point, shape: ShapeKind, shiftKey: boolean) => {
    let draft: ShapeDraft = { shape, from: start, to: start, square: shiftKey };
    setShapeDraft(draft);
    followPointer(
      { clientX: start.x, clientY: start.y },
      {
        onStep({ clientX, clientY, shiftKey: square }) {
          draft = { ...draft, to: { x: clientX, y: clientY }, square };
          setShapeDraft(draft);
        },
        onEnd() {
          setShapeDraft(null);
          const state = editorStore.getState();
          const item = shapeItem({ shape, filled: state.shapeFilled, color: state.brushColor }, draft.from, draft.to, draft.square, state);
          if (item) state.addItem(item);
        },
      },
    );
  };

  const onMouseDown = (event: MouseEvent<HTMLDivElement>) => {
    if (event.button !== 0) return;
    event.preventDefault();
    event.stopPropagation();
    const start = { x: event.clientX, y: event.clientY };
    const shape = editorStore.getState().drawShape;
    if (shape === 'pen') drawFreehand(start);
    else drawShapeDrag(start, shape, event.shiftKey);
  };

  return (
    <>
      <div className={`drawing-overlay is-${drawShape === 'pen' ? 'pen' : 'shape'}`} data-testid="drawing-overlay" onMouseDown={onMouseDown}>
        <div ref={doneRef} className="drawing-overlay__layer" style={{ opacity: strokeOpacity ?? 0 }} />
        <canvas ref={tailRef} className="drawing-overlay__tail" style={{ opacity: strokeOpacity ?? 0 }} />
        {shapeDraft && <ShapePreview draft={shapeDraft} colour={brushColor} filled={shapeFilled} />}
      </div>
      <DrawingToolbar />
    </>
  );
}
