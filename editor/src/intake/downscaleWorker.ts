// Decodes, scales and re-encodes picked image files away from the page's thread, so that large
// photos never stall the canvas. Answers each request with the data URL and the scaled picture
// itself, decoded, so that the page can show it without decoding it again; or with an empty
// string for a file that does not decode.

import { downscaledSize } from './intakeRules';

export interface DownscaleRequest {
  id: number;
  file: Blob;
}

export interface DownscaleAnswer {
  id: number;
  /** The re-encoded picture; '' when the file is no decodable picture; null when this worker cannot encode. */
  dataUrl: string | null;
  /** The picture the data URL holds, as pixels. */
  picture?: ImageBitmap;
}

const QUALITY = 0.9;

// Worker globals the page's type library does not describe.
declare const FileReaderSync: { new (): { readAsDataURL(blob: Blob): string } };
declare function postMessage(message: DownscaleAnswer, transfer: Transferable[]): void;

/**
 * Whether this engine writes WebP. Some answer PNG when asked for WebP; asking a tiny canvas once
 * spares every picture a large PNG made only to be thrown away.
 */
let writesWebp: Promise<boolean> | undefined;

async function probeWebp(): Promise<boolean> {
  const probe = new OffscreenCanvas(1, 1);
  probe.getContext('2d');
  try {
    return (await probe.convertToBlob({ type: 'image/webp' })).type === 'image/webp';
  } catch {
    return false;
  }
}

function webpWritable(): Promise<boolean> {
  writesWebp ??= probeWebp();
  return writesWebp;
}

async function encode(canvas: OffscreenCanvas): Promise<Blob | null> {
  if (await webpWritable()) return canvas.convertToBlob({ type: 'image/webp', quality: QUALITY });
  const jpeg = await canvas.convertToBlob({ type: 'image/jpeg', quality: QUALITY });
  return jpeg.type === 'image/jpeg' ? jpeg : null;
}

async function downscale(file: Blob): Promise<Omit<DownscaleAnswer, 'id'>> {
  let bitmap: ImageBitmap;
  try {
    bitmap = await createImageBitmap(file);
  } catch {
    return { dataUrl: '' };
  }
  const size = downscaledSize(bitmap.width, bitmap.height);
  const canvas = new OffscreenCanvas(size.width, size.height);
  const ctx = canvas.getContext('2d');
  if (!ctx) return { dataUrl: null };
  ctx.imageSmoothingEnabled = true;
  ctx.imageSmoothingQuality = 'high';
  ctx.drawImage(bitmap, 0, 0, size.width, size.height);
  bitmap.close();
  const blob = await encode(canvas);
  if (!blob) return { dataUrl: null };
  return { dataUrl: new FileReaderSync().readAsDataURL(blob), picture: canvas.transferToImageBitmap() };
}

// One file at a time: each holds a full-size raster while it is scaled.
let queue: Promise<void> = Promise.resolve();

self.onmessage = (event: MessageEvent<DownscaleRequest>) => {
  const { id, file } = event.data;
  queue = queue.then(async () => {
    let answer: Omit<DownscaleAnswer, 'id'>;
    try {
      answer = await downscale(file);
    } catch {
      answer = { dataUrl: null };
    }
    postMessage({ id, ...answer }, answer.picture ? [answer.picture] : []);
  });
};
