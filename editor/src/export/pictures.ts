// Decoding the pictures an export draws, each within a time limit; pictures that fail, time out or
// may not be read back are skipped and counted, never fatal.

export const PICTURE_TIME_LIMIT_MS = 8000;

const IMAGE_DATA_URL = /^data:image\/[a-z0-9.+-]+[;,]/i;

export function isImageDataUrl(src: string): boolean {
  return IMAGE_DATA_URL.test(src);
}

function loadPicture(src: string, timeLimitMs: number): Promise<HTMLImageElement | null> {
  return new Promise((resolve) => {
    const image = new Image();
    const timer = setTimeout(() => finish(null), timeLimitMs);
    function finish(result: HTMLImageElement | null) {
      clearTimeout(timer);
      image.onload = image.onerror = null;
      resolve(result);
    }
    image.crossOrigin = 'anonymous';
    image.decoding = 'async';
    image.onload = () => finish(image.naturalWidth > 0 || isImageDataUrl(src) ? image : null);
    image.onerror = () => finish(null);
    image.src = src;
  });
}

/** Every source that decoded in time; the others are missing from the map. */
export async function loadPictures(sources: Iterable<string>, timeLimitMs = PICTURE_TIME_LIMIT_MS): Promise<Map<string, HTMLImageElement>> {
  const list = [...sources];
  const loaded = await Promise.all(list.map((src) => loadPicture(src, timeLimitMs)));
  const pictures = new Map<string, HTMLImageElement>();
  list.forEach((src, i) => {
    const picture = loaded[i];
    if (picture) pictures.set(src, picture);
  });
  return pictures;
}

/**
 * Data URLs to embed in a vector file: image data URLs as they are, other decoded pictures drawn
 * and read back as PNG (which a picture from another origin refuses: it is left out).
 */
export function embeddablePictures(pictures: ReadonlyMap<string, HTMLImageElement>): Map<string, string> {
  const embedded = new Map<string, string>();
  for (const [src, picture] of pictures) {
    if (isImageDataUrl(src)) {
      embedded.set(src, src);
      continue;
    }
    try {
      const canvas = document.createElement('canvas');
      canvas.width = Math.max(1, picture.naturalWidth);
      canvas.height = Math.max(1, picture.naturalHeight);
      canvas.getContext('2d')?.drawImage(picture, 0, 0);
      embedded.set(src, canvas.toDataURL('image/png'));
    } catch {
      // Tainted by another origin: counted as skipped by the caller.
    }
  }
  return embedded;
}
