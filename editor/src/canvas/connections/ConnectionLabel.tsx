// The pill at a connection's middle: shows the label, edits it in a small field, and offers deletion
// while the connection is selected or hovered.

import { useRef, useState, type KeyboardEvent, type MouseEvent } from 'react';
import type { Point } from '../../document/types';
import { editorStore } from '../canvasStore';
import { CrossIcon } from '../items/icons';
import { pressConnection } from './pressConnection';

// The pill's box in world units, so that it scales with the view like the line.
const BOX_W = 140;
const BOX_H = 32;

export interface ConnectionLabelProps {
  id: string;
  label: string;
  at: Point;
  selected: boolean;
  hovered: boolean;
}

const stop = (event: MouseEvent) => event.stopPropagation();

export function ConnectionLabel({ id, label, at, selected, hovered }: ConnectionLabelProps) {
  const [draft, setDraft] = useState<string | null>(null);
  const open = useRef(false);

  // Enter, Escape and the blur that follows the field's removal all end up here; only the first counts.
  const close = (store: boolean, value: string) => {
    if (!open.current) return;
    open.current = false;
    setDraft(null);
    const text = value.trim();
    if (store && text !== label) editorStore.getState().updateConnectionLabel(id, text);
  };
  const onKey = (event: KeyboardEvent<HTMLInputElement>) => {
    event.stopPropagation();
    if (event.key === 'Enter') close(true, event.currentTarget.value);
    if (event.key === 'Escape') close(false, '');
  };
  const openField = () => {
    open.current = true;
    setDraft(label);
  };

  if (!label && !selected && !hovered && draft === null) return null;

  return (
    <foreignObject x={at.x - BOX_W / 2} y={at.y - BOX_H / 2} width={BOX_W} height={BOX_H}>
      <div className="connection-label">
        <div className={`connection-label__pill${selected ? ' is-selected' : ''}`} onMouseDown={(event) => pressConnection(event, id)}>
          {draft === null ? (
            <span className={`connection-label__text${label ? '' : ' is-empty'}`} title="Click to edit label" onClick={openField}>
              {label || 'label'}
            </span>
          ) : (
            <input
              className="connection-label__field"
              autoFocus
              value={draft}
              onChange={(event) => setDraft(event.target.value)}
              onKeyDown={onKey}
              onBlur={(event) => close(true, event.currentTarget.value)}
              onMouseDown={stop}
            />
          )}
          {(selected || hovered) && (
            <button
              type="button"
              className="connection-label__delete"
              title="Delete connection"
              aria-label="Delete connection"
              onMouseDown={stop}
              onClick={() => editorStore.getState().removeConnection(id)}
            >
              <CrossIcon size={8} />
            </button>
          )}
        </div>
      </div>
    </foreignObject>
  );
}
