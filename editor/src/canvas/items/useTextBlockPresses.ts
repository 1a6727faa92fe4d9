// Presses on an item whose whole body is an editable text block (sticky notes, text items).

import { useContext, type MouseEvent } from 'react';
import type { Item } from '../../document/types';
import { ItemGesturesContext } from './itemGestures';
import { beginEditing } from './itemProps';

/**
 * While the text is edited, presses stay with the text (so they place the caret instead of
 * dragging), except on `dragHandle` when the item has one. A double-click opens the editor
 * unless the item is locked or a passive tool is chosen.
 */
export function useTextBlockPresses(item: Item, editable: boolean, active: boolean, dragHandle?: string) {
  const gestures = useContext(ItemGesturesContext);

  const onMouseDown = (event: MouseEvent<HTMLDivElement>) => {
    if (event.button !== 0) return;
    const onHandle = dragHandle !== undefined && (event.target as Element).closest(dragHandle) !== null;
    if (editable && !onHandle) {
      event.stopPropagation();
      return;
    }
    gestures.pressItem(event, item);
  };

  const onDoubleClick = (event: MouseEvent) => {
    event.stopPropagation();
    if (!item.locked && active) beginEditing(item.id, item.id);
  };

  return { onMouseDown, onDoubleClick };
}
