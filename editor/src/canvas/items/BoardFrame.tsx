// Board frame: a dashed region with a label tab above its top-left corner.

import { memo, useContext, type MouseEvent } from 'react';
import { editorStore } from '../canvasStore';
import { EditableText } from '../text/EditableText';
import { FrameIcon } from './icons';
import { ItemFrame } from './ItemFrame';
import { ItemGesturesContext } from './itemGestures';
import { beginEditing, endEditing, isPassiveTool, type ItemViewProps } from './itemProps';
import './boardFrame.css';

export const titleTarget = (id: string) => `${id}:title`;

export const BoardFrame = memo(function BoardFrame({ item, selected, tool, editing, placeRef }: ItemViewProps) {
  const gestures = useContext(ItemGesturesContext);
  const editable = editing && !item.locked;
  const title = item.title ?? '';

  const press = (event: MouseEvent<HTMLDivElement>) => {
    if (event.button !== 0) return;
    if (editable && (event.target as Element).closest('.board-frame__tab')) {
      event.stopPropagation();
      return;
    }
    gestures.pressItem(event, item);
  };

  const editLabel = (event: MouseEvent) => {
    event.stopPropagation();
    if (!item.locked && !isPassiveTool(tool)) beginEditing(titleTarget(item.id), item.id);
  };

  return (
    <ItemFrame placeRef={placeRef} item={item} classes={`board-frame${selected ? ' is-selected' : ''}`} onMouseDown={press}>
      <div className="board-frame__tab" onDoubleClick={editLabel}>
        <FrameIcon />
        <EditableText
          className="board-frame__title"
          itemId={item.id}
          value={editable ? title : title || 'Board'}
          editable={editable}
          autoFocus
          onInput={(text) => editorStore.getState().updateItemTitle(item.id, text)}
          onCommit={(text) => {
            if (text !== title) editorStore.getState().updateItemTitle(item.id, text);
            endEditing(titleTarget(item.id));
          }}
        />
      </div>
    </ItemFrame>
  );
});
