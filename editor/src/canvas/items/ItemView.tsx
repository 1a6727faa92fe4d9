// Chooses the drawing of one item by its kind; unknown kinds draw nothing. A change of the item's
// position alone does not draw it again: the new position is written to its element directly, so a
// drag of hundreds of items costs a style write per item and frame rather than a render of each.

import { memo, useLayoutEffect, useRef } from 'react';
import type { Item } from '../../document/types';
import { BoardFrame } from './BoardFrame';
import { ImageItem } from './ImageItem';
import type { ItemViewProps } from './itemProps';
import { NodeCard } from './NodeCard';
import { ShapeItem } from './ShapeItem';
import { StickyNote } from './StickyNote';
import { TextItem } from './TextItem';
import './items.css';

/** Whether the items differ at most in `x` and `y`. */
function sameButPosition(a: Item, b: Item): boolean {
  if (a === b) return true;
  const fields = a as unknown as Record<string, unknown>;
  const others = b as unknown as Record<string, unknown>;
  for (const key in fields) if (key !== 'x' && key !== 'y' && fields[key] !== others[key]) return false;
  for (const key in others) if (!(key in fields)) return false;
  return true;
}

const drawsAlike = (a: ItemViewProps, b: ItemViewProps) =>
  a.selected === b.selected &&
  a.tool === b.tool &&
  a.editing === b.editing &&
  a.connectRole === b.connectRole &&
  a.placeRef === b.placeRef &&
  sameButPosition(a.item, b.item);

const ItemDrawing = memo(function ItemDrawing(props: ItemViewProps) {
  switch (props.item.kind) {
    case 'node':
      return <NodeCard {...props} />;
    case 'sticky':
      return <StickyNote {...props} />;
    case 'text':
      return <TextItem {...props} />;
    case 'image':
      return <ImageItem {...props} />;
    case 'board':
      return <BoardFrame {...props} />;
    case 'shape':
    case 'stroke':
      return <ShapeItem {...props} />;
    default:
      return null;
  }
}, drawsAlike);

export const ItemView = memo(function ItemView(props: Omit<ItemViewProps, 'placeRef'>) {
  const element = useRef<HTMLDivElement>(null);
  const { x, y } = props.item;
  // The drawing may have been skipped; when it was not, this writes what it already wrote.
  useLayoutEffect(() => {
    const style = element.current?.style;
    if (!style) return;
    style.left = `${x}px`;
    style.top = `${y}px`;
  }, [x, y]);
  return <ItemDrawing {...props} placeRef={element} />;
});
