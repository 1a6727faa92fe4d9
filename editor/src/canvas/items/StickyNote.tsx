// Sticky note: a grip strip that always drags the note, a colour palette and the note's text.

import { memo } from 'react';
import { drawnBox } from '../../document/itemBounds';
import { stickyColour } from '../../document/itemKinds';
import { editorStore } from '../canvasStore';
import { EditableText } from '../text/EditableText';
import { ItemFrame } from './ItemFrame';
import { endEditing, isPassiveTool, type ItemViewProps } from './itemProps';
import { STICKY_COLOURS } from './palettes';
import { isDarkSurface, stickyInk } from './readableText';
import { SwatchGrid } from './SwatchGrid';
import { usePopover } from './usePopover';
import { useTextBlockPresses } from './useTextBlockPresses';
import './stickyNote.css';

export const StickyNote = memo(function StickyNote({ item, selected, tool, editing, placeRef }: ItemViewProps) {
  const active = !isPassiveTool(tool);
  const palette = usePopover(active && !item.locked);
  const colour = stickyColour(item);
  const ink = stickyInk(colour);
  const text = item.text ?? '';
  const editable = editing && !item.locked;

  // While the text is edited only the strip drags the note.
  const { onMouseDown, onDoubleClick } = useTextBlockPresses(item, editable, active, '.sticky-note__strip');

  return (
    <ItemFrame
      placeRef={placeRef}
      item={{ ...item, ...drawnBox(item), bg: colour }}
      classes={`sticky-note${selected ? ' is-selected' : ''}${editable ? ' is-editing' : ''}${palette.open || editing || selected ? ' is-live' : ''}`}
      style={{ color: ink.text, borderColor: ink.border }}
      onMouseDown={onMouseDown}
      onDoubleClick={onDoubleClick}
    >
      <div className="sticky-note__strip" title="Drag to move sticky note">
        <span className="sticky-note__grip" aria-hidden="true">
          <i style={{ background: ink.text }} />
          <i style={{ background: ink.text }} />
          <i style={{ background: ink.text }} />
        </span>
        {active && !item.locked && (
          <button
            type="button"
            ref={(element) => {
              palette.anchors.current[0] = element;
            }}
            className="sticky-note__colour"
            title="Change sticky note color"
            aria-label="Change sticky note color"
            style={{ background: colour }}
            onMouseDown={(event) => event.stopPropagation()}
            onClick={() => palette.setOpen(!palette.open)}
          />
        )}
      </div>
      {palette.open && (
        <div
          className="sticky-note__palette"
          ref={(element) => {
            palette.anchors.current[1] = element;
          }}
          onMouseDown={(event) => event.stopPropagation()}
        >
          <SwatchGrid
            swatches={STICKY_COLOURS}
            current={colour}
            label={(name) => `Sticky color ${name}`}
            markColour={(value) => (isDarkSurface(value) ? '#ffffff' : '#09090b')}
            onChoose={(value) => {
              editorStore.getState().updateItemStyle(item.id, { bg: value });
              palette.setOpen(false);
            }}
          />
        </div>
      )}
      <EditableText
        className="sticky-text"
        itemId={item.id}
        value={text}
        editable={editable}
        autoFocus
        onInput={(value) => editorStore.getState().updateItemText(item.id, value)}
        onCommit={(value) => {
          if (value !== text) editorStore.getState().updateItemText(item.id, value);
          endEditing(item.id);
        }}
      />
    </ItemFrame>
  );
});
