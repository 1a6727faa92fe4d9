// Image: a bare box; the picture fits inside it with its aspect ratio kept.

import { memo, useContext } from 'react';
import { ItemFrame } from './ItemFrame';
import { ItemGesturesContext } from './itemGestures';
import type { ItemViewProps } from './itemProps';

export const ImageItem = memo(function ImageItem({ item, selected, placeRef }: ItemViewProps) {
  const gestures = useContext(ItemGesturesContext);
  return (
    <ItemFrame
      placeRef={placeRef}
      item={item}
      classes={`image-item${selected ? ' is-selected' : ''}`}
      onMouseDown={(event) => event.button === 0 && gestures.pressItem(event, item)}
    >
      {item.src && <img className="image-item__picture" src={item.src} alt="" decoding="async" draggable={false} />}
    </ItemFrame>
  );
});
