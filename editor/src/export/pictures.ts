// Decoding the pictures an export draws, each within a time limit; pictures that fail, time out or
// may not be read back are skipped and counted, never fatal.

import { isInlineRaster, type PixelSize } from './pictureBytes';
import { decodePicturesAtSize } from './pictureDecoding';

export const PICTURE_TIME_LIMIT_MS = 8000;

/** A decoded picture: a bitmap at the size it is drawn, or the image as loaded. */
export type Picture = HTMLImageElement | ImageBitmap;

const IMAGE_DATA_URL = /^data:image\/[a-z0-9.+-]+[;,]/i;

export function isImageDataUrl(src: string): boolean {
  return IMAGE_DATA_URL.test(src);
}

/** Resolves to null once the time limit has passed, whatever `work` does. */
function withinTime<T>(work: Promise<T | null>, timeLimitMs: number): Promise<T | null> {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const late = new Promise<null>((resolve) => (timer = setTimeout(() => resolve(null), timeLimitMs)));
  return Promise.race([work, late]).finally(() => clearTimeout(timer));
}

function loadPicture(src: string): Promise<HTMLImageElement | null> {
  return new Promise((resolve) => {
    const image = new Image();
    image.crossOrigin = 'anonymous';
    image.decoding = 'async';
    image.onload = () => resolve(image.naturalWidth > 0 || isImageDataUrl(src) ? image : null);
    image.onerror = () => resolve(null);
    image.src = src;
  });
}

async function pictureOrImage(bitmap: Promise<ImageBitmap | null>, src: string): Promise<Picture | null> {
  return (await bitmap) ?? loadPicture(src);
}

/**
 * Every source that decoded in time; the others are missing from the map. All are decoded at once,
 * before any drawing: inline raster pictures from their bytes, in workers, straight to the size they
 * are drawn at; other pictures (vector drawings, addresses) as images.
 */
export async function loadPictures(sizes: ReadonlyMap<string, PixelSize>, timeLimitMs = PICTURE_TIME_LIMIT_MS): Promise<Map<string, Picture>> {
  const inline = [...sizes].filter(([src]) => isInlineRaster(src));
  const others = [...sizes.keys()].filter((src) => !isInlineRaster(src));
  const bitmaps = decodePicturesAtSize(inline, timeLimitMs);
  const sources = [...inline.map(([src]) => src), ...others];
  const decoded = await Promise.all([
    // A bitmap that could not be made is still tried as an image, which some webviews decode.
    ...bitmaps.map((bitmap, i) => withinTime(pictureOrImage(bitmap, inline[i][0]), timeLimitMs)),
    ...others.map((src) => withinTime(loadPicture(src), timeLimitMs)),
  ]);
  const pictures = new Map<string, Picture>();
  sources.forEach((src, i) => {
    const picture = decoded[i];
    if (picture) pictures.set(src, picture);
  });
  return pictures;
}

/**
 * Data URLs to embed in a vector file: image data URLs as they are, other decoded pictures drawn
 * and read back as PNG (which a picture from another origin refuses: it is left out).
 */
export function embeddablePictures(pictures: ReadonlyMap<string, Picture>): Map<string, string> {
  const embedded = new Map<string, string>();
  for (const [src, picture] of pictures) {
    if (isImageDataUrl(src)) {
      embedded.set(src, src);
      continue;
    }
    try {
      const canvas = document.createElement('canvas');
      canvas.width = Math.max(1, picture instanceof HTMLImageElement ? picture.naturalWidth : picture.width);
      canvas.height = Math.max(1, picture instanceof HTMLImageElement ? picture.naturalHeight : picture.height);
      canvas.getContext('2d')?.drawImage(picture, 0, 0);
      embedded.set(src, canvas.toDataURL('image/png'));
    } catch {
      // Tainted by another origin: counted as skipped by the caller.
    }
  }
  return embedded;
}
