// The small bar floating above the dock while the draw tool is on: pens, colour and size for
// freehand drawing, or the shapes, colour and fill for the shape tool.

import type { MouseEvent } from 'react';
import { useShallow } from 'zustand/react/shallow';
import { chromeMark } from '../../chromeMark';
import type { DrawShape, PenType } from '../../store/types';
import { editorStore, useEditor } from '../canvasStore';
import { PENS } from './pens';

const PEN_ORDER: readonly PenType[] = ['pen', 'marker', 'highlighter', 'fountain'];
const SHAPES: readonly { shape: DrawShape; label: string }[] = [
  { shape: 'rect', label: 'Rectangle' },
  { shape: 'circle', label: 'Circle' },
  { shape: 'line', label: 'Line' },
  { shape: 'arrow', label: 'Arrow' },
];
const FILLABLE = new Set<DrawShape>(['rect', 'circle', 'oval']);

// Presses on the bar never reach the drawing overlay or the canvas.
const keep = (event: MouseEvent) => event.stopPropagation();

export function DrawingToolbar() {
  const { drawShape, penType, brushSize, brushColor, shapeFilled } = useEditor(
    useShallow((state) => ({
      drawShape: state.drawShape,
      penType: state.penType,
      brushSize: state.brushSize,
      brushColor: state.brushColor,
      shapeFilled: state.shapeFilled,
    })),
  );
  const store = () => editorStore.getState();
  const freehand = drawShape === 'pen';

  const colourWell = (label: string) => (
    <input
      type="color"
      className="drawing-toolbar__colour"
      aria-label={label}
      title={label}
      value={brushColor}
      onChange={(event) => store().setBrush(brushSize, event.target.value)}
    />
  );

  return (
    <div {...chromeMark} className="drawing-toolbar" role="toolbar" aria-label={freehand ? 'Pen' : 'Shape'} onMouseDown={keep}>
      <span className="drawing-toolbar__heading">{freehand ? 'Pen' : 'Shape'}</span>
      {freehand ? (
        <>
          {PEN_ORDER.map((type, index) => {
            const label = `${PENS[type].label} (${index + 1})`;
            return (
              <button
                key={type}
                type="button"
                className={`drawing-toolbar__pen${penType === type ? ' is-active' : ''}`}
                title={label}
                aria-label={label}
                aria-pressed={penType === type}
                onClick={() => {
                  store().setPenType(type);
                  store().setDrawShape('pen');
                }}
              >
                {index + 1}
              </button>
            );
          })}
          {colourWell('Brush color')}
          <input
            type="range"
            className="drawing-toolbar__size"
            min={1}
            max={50}
            aria-label="Brush size"
            title="Brush size"
            value={brushSize}
            onChange={(event) => store().setBrush(Number(event.target.value), brushColor)}
          />
        </>
      ) : (
        <>
          {SHAPES.map(({ shape, label }) => (
            <button
              key={shape}
              type="button"
              className={`drawing-toolbar__shape${drawShape === shape ? ' is-active' : ''}`}
              title={label}
              aria-label={label}
              aria-pressed={drawShape === shape}
              onClick={() => store().setDrawShape(shape)}
            >
              {label}
            </button>
          ))}
          {colourWell('Shape color')}
          {FILLABLE.has(drawShape) && (
            <button
              type="button"
              className={`drawing-toolbar__fill${shapeFilled ? ' is-filled' : ''}`}
              aria-label={shapeFilled ? 'Filled shape' : 'Outline shape'}
              title={shapeFilled ? 'Filled shape' : 'Outline only'}
              onClick={() => store().setShapeFilled(!shapeFilled)}
            >
              {shapeFilled ? 'Filled shape' : 'Outline only'}
            </button>
          )}
        </>
      )}
    </div>
  );
}
