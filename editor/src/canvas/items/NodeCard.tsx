// Mind-map node card: heading with an editable title, colour palette, delete and add-child buttons,
// the body text, and connection handles shown around it while it is hovered or selected.

import { memo, useContext, useRef, useState, type KeyboardEvent, type MouseEvent } from 'react';
import { drawnBox } from '../../document/itemBounds';
import { nodeColour } from '../../document/itemKinds';
import { editorStore } from '../canvasStore';
import { EditableText } from '../text/EditableText';
import { CrossIcon, PlusIcon } from './icons';
import { ItemGesturesContext, type HandleSide } from './itemGestures';
import { beginEditing, endEditing, isPassiveTool, type ItemViewProps } from './itemProps';
import { NODE_COLOURS } from './palettes';
import { nodeInk } from './readableText';
import { SwatchGrid } from './SwatchGrid';
import { useHoverRelease } from './useHoverRelease';
import { usePopover } from './usePopover';
import './nodeCard.css';

const HANDLES: readonly { side: HandleSide; tooltip: string }[] = [
  { side: 'top', tooltip: 'Drag to connect from Top' },
  { side: 'right', tooltip: 'Drag to connect or create child node (Right)' },
  { side: 'bottom', tooltip: 'Drag to connect from Bottom' },
  { side: 'left', tooltip: 'Drag to connect from Left' },
];
const HOVER_RELEASE_MS = 280;

const stop = (event: MouseEvent) => event.stopPropagation();

export const NodeCard = memo(function NodeCard({ item, selected, tool, editing, connectRole, placeRef }: ItemViewProps) {
  const gestures = useContext(ItemGesturesContext);
  const active = !isPassiveTool(tool);
  const hover = useHoverRelease(HOVER_RELEASE_MS, active);
  const palette = usePopover(active);
  const [titleDraft, setTitleDraft] = useState<string | null>(null);
  const titleOpen = useRef(false);

  const colour = nodeColour(item);
  const { w, h } = drawnBox(item)!;
  const ink = nodeInk(colour);
  const text = item.text ?? '';
  const editable = editing && !item.locked;
  const decorated = active && (hover.hovered || selected);
  const showHandles = active && (selected || hover.hovered || connectRole === 'source');

  const onMouseDown = (event: MouseEvent<HTMLDivElement>) => {
    if (event.button !== 0 || (event.target as Element).closest('.node-halo')) return;
    gestures.pressItem(event, item);
  };

  const startBodyEditing = (event: MouseEvent) => {
    event.stopPropagation();
    if (!item.locked && active) beginEditing(item.id, item.id);
  };

  const openTitle = () => {
    titleOpen.current = true;
    setTitleDraft(item.title ?? '');
  };
  // Enter, Escape and the blur that may follow the field's removal all end up here; only the first counts.
  const closeTitle = (store: boolean, value: string) => {
    if (!titleOpen.current) return;
    titleOpen.current = false;
    setTitleDraft(null);
    if (store) editorStore.getState().updateItemTitle(item.id, value.trim() || 'name');
  };
  const onTitleKey = (event: KeyboardEvent<HTMLInputElement>) => {
    event.stopPropagation();
    if (event.key === 'Enter') closeTitle(true, event.currentTarget.value);
    if (event.key === 'Escape') closeTitle(false, '');
  };

  const classes = [
    'board-item node-card',
    selected && 'is-selected',
    connectRole === 'target' && 'is-connect-target',
    (decorated || editing || palette.open || titleDraft !== null) && 'is-live',
    !active && 'is-inert',
    editable && 'is-editing',
    item.locked && 'is-locked',
  ]
    .filter(Boolean)
    .join(' ');

  return (
    <div
      ref={placeRef}
      className={classes}
      data-id={item.id}
      data-kind="node"
      style={{ left: item.x, top: item.y, width: w, height: h, background: colour, color: ink.text }}
      onMouseEnter={hover.enter}
      onMouseLeave={hover.leave}
      onMouseDown={onMouseDown}
    >
      <div className="node-halo" />
      <div className="node-card__content">
        <div className="node-card__heading">
          {titleDraft === null ? (
            <div
              className="node-card__title"
              title="Double-click to edit title"
              onDoubleClick={(event) => {
                event.stopPropagation();
                openTitle();
              }}
            >
              {item.title || 'name'}
            </div>
          ) : (
            <input
              className="node-card__title-field"
              aria-label="Node title"
              autoFocus
              value={titleDraft}
              onChange={(event) => setTitleDraft(event.target.value)}
              onKeyDown={onTitleKey}
              onBlur={(event) => closeTitle(true, event.currentTarget.value)}
              onMouseDown={stop}
            />
          )}
          {decorated && (
            <button
              type="button"
              className="node-card__button"
              title="Delete node"
              aria-label="Delete node"
              onMouseDown={stop}
              onClick={() => editorStore.getState().removeItem(item.id)}
            >
              <CrossIcon />
            </button>
          )}
          <button
            type="button"
            ref={(element) => {
              palette.anchors.current[0] = element;
            }}
            className="node-card__colour"
            title="Click to change color"
            aria-label="Click to change color"
            onMouseDown={stop}
            onClick={() => palette.setOpen(!palette.open)}
          >
            <span style={{ background: colour }} />
          </button>
        </div>
        {palette.open && (
          <div
            className="node-card__palette"
            ref={(element) => {
              palette.anchors.current[1] = element;
            }}
            onMouseDown={stop}
          >
            <SwatchGrid
              swatches={NODE_COLOURS}
              current={colour}
              label={(name) => name}
              onChoose={(value) => {
                editorStore.getState().updateItemColor(item.id, value);
                palette.setOpen(false);
              }}
            />
          </div>
        )}
        <div className="node-card__divider" />
        <div className="node-card__body" onDoubleClick={startBodyEditing}>
          <EditableText
            className="node-text"
            itemId={item.id}
            value={text}
            editable={editable}
            autoFocus
            placeholder="text"
            onInput={(value) => editorStore.getState().updateItemText(item.id, value)}
            onCommit={(value) => {
              if (value !== text) editorStore.getState().updateItemText(item.id, value);
              endEditing(item.id);
            }}
          />
          {text === '' && (
            <div className="node-card__placeholder" style={{ color: ink.placeholder }}>
              text
            </div>
          )}
        </div>
      </div>
      {decorated && (
        <button
          type="button"
          className="node-card__add-child"
          style={{ background: ink.addChildFill }}
          title="Add connected child node (Tab)"
          aria-label="Add connected child node (Tab)"
          onMouseDown={stop}
          onClick={() => editorStore.getState().addConnectedChildNode(item.id)}
        >
          <PlusIcon />
        </button>
      )}
      {showHandles &&
        HANDLES.map(({ side, tooltip }) => (
          <div
            key={side}
            className={`node-handle node-handle--${side}`}
            title={tooltip}
            onMouseDown={(event) => gestures.pressHandle(event, item, side)}
          >
            <span />
          </div>
        ))}
    </div>
  );
});
