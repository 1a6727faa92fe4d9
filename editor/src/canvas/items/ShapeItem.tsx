// Shapes and freehand strokes: one vector path stretched to the item's box.

import { memo, useContext, useEffect, useState, type MouseEvent } from 'react';
import { ACCENT_COLOR } from '../../document/types';
import { editorStore } from '../canvasStore';
import { EditableText } from '../text/EditableText';
import { ItemFrame } from './ItemFrame';
import { ItemGesturesContext } from './itemGestures';
import { beginEditing, endEditing, isPassiveTool, type ItemViewProps } from './itemProps';
import { shapeFillInk } from './readableText';
import './shapeItem.css';

const CLOSED_SHAPES = new Set(['rect', 'circle', 'oval']);

export const ShapeItem = memo(function ShapeItem({ item, selected, tool, editing, placeRef }: ItemViewProps) {
  const gestures = useContext(ItemGesturesContext);
  const [hovered, setHovered] = useState(false);
  const closed = item.kind === 'shape' && CLOSED_SHAPES.has(item.shape ?? '');
  const lineLike = item.kind === 'shape' && (item.shape === 'line' || item.shape === 'arrow');
  const passive = isPassiveTool(tool);
  const editable = closed && editing && !item.locked;
  const svgW = Math.max(1, item.svgW || item.w || 1);
  const svgH = Math.max(1, item.svgH || item.h || 1);
  const stroke = item.stroke ?? 'none';
  const fill = item.fill ?? 'none';
  const strokeWidth = item.strokeWidth ?? 1;
  const hitWidth = Math.max(20, (item.strokeWidth ?? 4) + 16);
  const filledStroke = !closed && fill !== 'none' && fill !== 'transparent';
  const text = item.text ?? '';

  // A shape's own label editing ends when the shape is deselected or the tool makes items inert.
  useEffect(() => {
    if (editing && closed && (!selected || passive)) endEditing(item.id);
  }, [editing, closed, selected, passive, item.id]);

  const press = (event: MouseEvent<HTMLDivElement>) => {
    if (event.button !== 0) return;
    if (editable) {
      event.stopPropagation();
      return;
    }
    gestures.pressItem(event, item);
  };

  const editLabel = (event: MouseEvent) => {
    event.stopPropagation();
    if (closed && !item.locked && !passive && tool !== 'draw') beginEditing(item.id, item.id);
  };

  return (
    <ItemFrame
      placeRef={placeRef}
      item={item}
      classes={`shape-item${closed ? ' is-closed' : ' is-open'}${passive ? ' is-inert' : ''}${selected ? ' is-selected' : ''}`}
      onMouseDown={press}
      onDoubleClick={closed ? editLabel : undefined}
      onMouseEnter={closed ? () => setHovered(true) : undefined}
      onMouseLeave={closed ? () => setHovered(false) : undefined}
    >
      <svg className="shape-item__drawing" viewBox={`0 0 ${svgW} ${svgH}`} preserveAspectRatio="none" width="100%" height="100%">
        {selected && lineLike && (
          <path
            className="shape-item__glow"
            d={item.d}
            fill="none"
            stroke={ACCENT_COLOR}
            strokeWidth={(item.strokeWidth ?? 2) + 6}
            strokeOpacity={0.65}
          />
        )}
        <path
          d={item.d}
          fill={fill}
          stroke={stroke}
          strokeWidth={strokeWidth}
          strokeOpacity={item.strokeOpacity ?? 1}
          strokeLinecap="round"
          strokeLinejoin="round"
          style={item.glow ? { filter: `drop-shadow(0 0 6px ${stroke !== 'none' ? stroke : fill})` } : undefined}
        />
        {!closed && (
          <path
            className="shape-item__hit"
            d={item.d}
            fill={filledStroke ? 'transparent' : 'none'}
            stroke="transparent"
            strokeWidth={hitWidth}
            strokeLinecap="round"
            strokeLinejoin="round"
            pointerEvents={passive ? 'none' : filledStroke ? 'all' : 'stroke'}
          />
        )}
      </svg>
      {closed && (
        <div className="shape-item__label-box" style={{ color: shapeFillInk(item.fill) ?? undefined }}>
          <EditableText
            className={`shape-item__label${text === '' ? ' is-empty' : ''}`}
            itemId={item.id}
            value={text}
            editable={editable}
            autoFocus
            placeholder={text === '' && !editable && (selected || hovered) ? 'Double-click to add text' : undefined}
            onInput={(value) => editorStore.getState().updateItemText(item.id, value)}
            onCommit={(value) => {
              if (value !== text) editorStore.getState().updateItemText(item.id, value);
              endEditing(item.id);
            }}
          />
        </div>
      )}
    </ItemFrame>
  );
});
