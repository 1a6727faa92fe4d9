// Rich text box: a highlighted block of styled text that may hold lists and links.

import { memo } from 'react';
import { CREATED, TEXT_DEFAULTS } from '../../document/itemKinds';
import { editorStore } from '../canvasStore';
import { EditableText } from '../text/EditableText';
import { ItemFrame } from './ItemFrame';
import { endEditing, isPassiveTool, type ItemViewProps } from './itemProps';
import { textItemLook } from './textItemStyle';
import { useTextBlockPresses } from './useTextBlockPresses';
import './textItem.css';

// Accent-coloured links would vanish on the default accent highlight; there they take the text colour.
const sameAsAccent = (highlight: string | undefined) => (highlight ?? TEXT_DEFAULTS.highlight).toLowerCase() === TEXT_DEFAULTS.highlight;

export const TextItem = memo(function TextItem({ item, selected, tool, editing, placeRef }: ItemViewProps) {
  const active = !isPassiveTool(tool);
  const editable = editing && !item.locked;
  const look = textItemLook(item);

  const { onMouseDown, onDoubleClick } = useTextBlockPresses(item, editable, active);

  return (
    <ItemFrame
      placeRef={placeRef}
      item={item}
      classes={`text-item${selected ? ' is-selected' : ''}${editable ? ' is-editing is-live' : ''}`}
      style={{ height: undefined, minHeight: item.h || CREATED.text.h, background: item.highlight ?? TEXT_DEFAULTS.highlight }}
      onMouseDown={onMouseDown}
      onDoubleClick={onDoubleClick}
    >
      <EditableText
        className={`text-item__block ${look.classes}${sameAsAccent(item.highlight) ? ' links-in-text-colour' : ''}`}
        style={look.blockStyle}
        itemId={item.id}
        value={item.text ?? ''}
        html={item.html || undefined}
        direction={look.direction}
        listShortcuts
        editable={editable}
        autoFocus
        onEditableMouseDown={() => {
          if (editorStore.getState().editingTextId !== item.id) editorStore.getState().setEditingTextId(item.id);
        }}
        onInput={(text, html) => editorStore.getState().updateTextItem(item.id, text, html)}
        onCommit={(text, html) => {
          if (text !== (item.text ?? '') || html !== (item.html ?? '')) editorStore.getState().updateTextItem(item.id, text, html);
          endEditing(item.id);
        }}
      />
    </ItemFrame>
  );
});
