// A picture shown from pixels decoded away from the page's thread (a picture just taken in): the
// canvas takes the pixels over without copying them, so no frame decodes or copies a large picture.

import { useLayoutEffect, useRef } from 'react';
import { takeDecodedPicture } from '../../intake/decodedPictures';

export function DecodedPicture({ src, bitmap }: { src: string; bitmap: ImageBitmap }) {
  const canvas = useRef<HTMLCanvasElement>(null);
  useLayoutEffect(() => {
    takeDecodedPicture(src);
    // A bitmap handed over already (an effect run twice) has no size left.
    if (!canvas.current || bitmap.width === 0) return;
    const renderer = canvas.current.getContext('bitmaprenderer');
    if (renderer) renderer.transferFromImageBitmap(bitmap);
    else {
      canvas.current.width = bitmap.width;
      canvas.current.height = bitmap.height;
      canvas.current.getContext('2d')?.drawImage(bitmap, 0, 0);
      bitmap.close();
    }
  }, [src, bitmap]);
  return <canvas ref={canvas} className="image-item__picture" width={bitmap.width} height={bitmap.height} />;
}
