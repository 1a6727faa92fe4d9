// Decodes, scales and re-encodes picked image files away from the page's thread, so that large
// photos never stall the canvas. Answers each request with the data URL, or with an empty string
// for a file that does not decode.

import { downscaledSize } from './intakeRules';

export interface DownscaleRequest {
  id: number;
  file: Blob;
}

export interface DownscaleAnswer {
  id: number;
  /** The re-encoded picture; '' when the file is no decodable picture; null when this worker cannot encode. */
  dataUrl: string | null;
}

const QUALITY = 0.9;

// Worker globals the page's type library does not describe.
declare const FileReaderSync: { new (): { readAsDataURL(blob: Blob): string } };
declare function postMessage(message: DownscaleAnswer): void;

async function encode(canvas: OffscreenCanvas): Promise<Blob | null> {
  const webp = await canvas.convertToBlob({ type: 'image/webp', quality: QUALITY });
  if (webp.type === 'image/webp') return webp;
  const jpeg = await canvas.convertToBlob({ type: 'image/jpeg', quality: QUALITY });
  return jpeg.type === 'image/jpeg' ? jpeg : null;
}

async function downscale(file: Blob): Promise<string | null> {
  let bitmap: ImageBitmap;
  try {
    bitmap = await createImageBitmap(file);
  } catch {
    return '';
  }
  const size = downscaledSize(bitmap.width, bitmap.height);
  const canvas = new OffscreenCanvas(size.width, size.height);
  const ctx = canvas.getContext('2d');
  if (!ctx) return null;
  ctx.imageSmoothingEnabled = true;
  ctx.imageSmoothingQuality = 'high';
  ctx.drawImage(bitmap, 0, 0, size.width, size.height);
  bitmap.close();
  const blob = await encode(canvas);
  return blob ? new FileReaderSync().readAsDataURL(blob) : null;
}

// One file at a time: each holds a full-size raster while it is scaled.
let queue: Promise<void> = Promise.resolve();

self.onmessage = (event: MessageEvent<DownscaleRequest>) => {
  const { id, file } = event.data;
  queue = queue.then(async () => {
    let dataUrl: string | null;
    try {
      dataUrl = await downscale(file);
    } catch {
      dataUrl = null;
    }
    postMessage({ id, dataUrl });
  });
};
