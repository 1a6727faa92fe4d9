// Image: a bare box; the picture fits inside it with its aspect ratio kept.

import { memo, useContext, useState } from 'react';
import { decodedPicture } from '../../intake/decodedPictures';
import { DecodedPicture } from './DecodedPicture';
import { ItemFrame } from './ItemFrame';
import { ItemGesturesContext } from './itemGestures';
import type { ItemViewProps } from './itemProps';

export const ImageItem = memo(function ImageItem({ item, selected, placeRef }: ItemViewProps) {
  const gestures = useContext(ItemGesturesContext);
  // The first element made for a picture just taken in shows the intake's decoded pixels.
  const [decoded] = useState(() => (item.src ? { src: item.src, bitmap: decodedPicture(item.src) } : null));
  return (
    <ItemFrame
      placeRef={placeRef}
      item={item}
      classes={`image-item${selected ? ' is-selected' : ''}`}
      onMouseDown={(event) => event.button === 0 && gestures.pressItem(event, item)}
    >
      {decoded?.bitmap && decoded.src === item.src ? (
        <DecodedPicture src={decoded.src} bitmap={decoded.bitmap} />
      ) : (
        item.src && <img className="image-item__picture" src={item.src} alt="" decoding="async" draggable={false} />
      )}
    </ItemFrame>
  );
});
