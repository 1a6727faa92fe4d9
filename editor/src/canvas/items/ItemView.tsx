// Chooses the drawing of one item by its kind; unknown kinds draw nothing.

import { memo } from 'react';
import { BoardFrame } from './BoardFrame';
import { ImageItem } from './ImageItem';
import type { ItemViewProps } from './itemProps';
import { NodeCard } from './NodeCard';
import { ShapeItem } from './ShapeItem';
import { StickyNote } from './StickyNote';
import { TextItem } from './TextItem';
import './items.css';

export const ItemView = memo(function ItemView(props: ItemViewProps) {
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
});
