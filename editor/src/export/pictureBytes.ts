// Inline raster pictures decoded from their bytes straight to the size they are drawn at. Runs in
// the page and in the picture decoding workers alike.

import { decodeBase64 } from './base64';

export interface PixelSize {
  width: number;
  height: number;
}

/** Raster pictures stored inline, which can be decoded from their bytes. */
const RASTER_DATA_URL = /^data:(image\/(?!svg)[a-z0-9.+-]+);base64,/i;

export function isInlineRaster(src: string): boolean {
  return RASTER_DATA_URL.test(src);
}

/**
 * The picture as a bitmap of the given size, so that a photo drawn small is never held, or drawn
 * from, at its full size; null where it does not decode.
 */
export async function decodeAtSize(src: string, size: PixelSize): Promise<ImageBitmap | null> {
  const match = RASTER_DATA_URL.exec(src);
  if (!match) return null;
  try {
    const blob = new Blob([decodeBase64(src.slice(match[0].length))], { type: match[1] });
    return await createImageBitmap(blob, { resizeWidth: size.width, resizeHeight: size.height, resizeQuality: 'high' });
  } catch {
    return null;
  }
}
