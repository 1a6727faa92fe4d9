// Every raster image enters the board through here: decoded, scaled so its longer side is at most
// 2560 pixels, and re-encoded as WebP at quality 0.9 (JPEG where the webview cannot write WebP).
// Vector images are kept as they are. Nothing here ever fails: the worst outcome is the source
// string back, or an empty string for a file that could not be read.

import { downscaledSize } from './intakeRules';
import { decodedPictureSize, keepDecodedPicture } from './decodedPictures';
import { downscaleInWorker } from './workerDownscale';

const QUALITY = 0.9;
/** Small sources already within the size limit are kept as they are. */
const KEEP_BELOW_CHARACTERS = 400_000;
const SVG_DATA_URL = 'data:image/svg+xml';

export function readAsDataUrl(blob: Blob): Promise<string> {
  return new Promise((resolve) => {
    const reader = new FileReader();
    reader.onload = () => resolve(typeof reader.result === 'string' ? reader.result : '');
    reader.onerror = () => resolve('');
    reader.readAsDataURL(blob);
  });
}

/** Decodes an image string (data URL or address); null when it does not decode. */
export function decodeImage(src: string): Promise<HTMLImageElement | null> {
  return new Promise((resolve) => {
    const image = new Image();
    image.crossOrigin = 'anonymous';
    image.onload = () => resolve(image);
    image.onerror = () => resolve(null);
    image.src = src;
  });
}

/** Decodes a file off the page's thread where the webview can; null when it does not decode. */
async function decodeFile(file: Blob): Promise<ImageBitmap | HTMLImageElement | null> {
  if (typeof createImageBitmap === 'function') {
    try {
      return await createImageBitmap(file);
    } catch {
      return null;
    }
  }
  const dataUrl = await readAsDataUrl(file);
  return dataUrl ? decodeImage(dataUrl) : null;
}

function canvasToBlob(canvas: HTMLCanvasElement, type: string): Promise<Blob | null> {
  return new Promise((resolve) => {
    try {
      canvas.toBlob(resolve, type, QUALITY);
    } catch {
      resolve(null); // a picture from another origin may not be read back
    }
  });
}

/** WebP when the webview writes it (some answer PNG when asked for WebP), else JPEG; null when unreadable. */
async function encode(canvas: HTMLCanvasElement): Promise<string | null> {
  const webp = await canvasToBlob(canvas, 'image/webp');
  if (webp?.type === 'image/webp') return readAsDataUrl(webp);
  const jpeg = await canvasToBlob(canvas, 'image/jpeg');
  return jpeg?.type === 'image/jpeg' ? readAsDataUrl(jpeg) : null;
}

function pictureSize(picture: ImageBitmap | HTMLImageElement) {
  return picture instanceof HTMLImageElement
    ? { width: picture.naturalWidth, height: picture.naturalHeight }
    : { width: picture.width, height: picture.height };
}

async function reencode(picture: ImageBitmap | HTMLImageElement, fallback: () => Promise<string>): Promise<string> {
  const size = downscaledSize(pictureSize(picture).width, pictureSize(picture).height);
  const canvas = document.createElement('canvas');
  canvas.width = size.width;
  canvas.height = size.height;
  const ctx = canvas.getContext('2d');
  if (!ctx) return fallback();
  ctx.imageSmoothingEnabled = true;
  ctx.imageSmoothingQuality = 'high';
  ctx.drawImage(picture, 0, 0, size.width, size.height);
  if (!(picture instanceof HTMLImageElement)) picture.close();
  const encoded = await encode(canvas);
  // Release the raster at once: ten large images at a time add up.
  canvas.width = canvas.height = 0;
  return encoded ?? fallback();
}

export async function downscaleImage(source: Blob | string): Promise<string> {
  if (typeof source === 'string') {
    if (source.startsWith(SVG_DATA_URL)) return source;
    const image = await decodeImage(source);
    if (!image) return source;
    const { width, height } = pictureSize(image);
    const { width: w, height: h } = downscaledSize(width, height);
    if (w === width && h === height && source.length < KEEP_BELOW_CHARACTERS) return source;
    return reencode(image, async () => source);
  }
  if (source.type === 'image/svg+xml') return readAsDataUrl(source);
  const inWorker = await downscaleInWorker(source);
  if (inWorker !== null) {
    if (inWorker.picture) keepDecodedPicture(inWorker.dataUrl, inWorker.picture);
    return inWorker.dataUrl;
  }
  const picture = await decodeFile(source);
  if (!picture) return '';
  // A file is always re-encoded, so no original bytes enter the board file.
  return reencode(picture, () => readAsDataUrl(source));
}

const FALLBACK_SIZE = { w: 320, h: 220 };
const MIN_SIDE = 40;

/** The image's natural size, each side at least 40, or null when it does not load. */
export async function measureImage(src: string): Promise<{ w: number; h: number } | null> {
  // A picture just taken in is known without decoding its data URL again.
  let size = decodedPictureSize(src);
  if (!size) {
    if (typeof Image === 'undefined') return null;
    const image = await decodeImage(src);
    if (!image) return null;
    size = { width: image.naturalWidth, height: image.naturalHeight };
  }
  return { w: Math.max(MIN_SIDE, size.width), h: Math.max(MIN_SIDE, size.height) };
}

/** The image's natural size; 320 by 220 when it does not load. */
export async function naturalSize(src: string): Promise<{ w: number; h: number }> {
  return (await measureImage(src)) ?? FALLBACK_SIZE;
}
