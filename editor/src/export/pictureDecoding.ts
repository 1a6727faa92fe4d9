// Decoding an export's inline pictures in a few workers at once, so that fifty photos neither
// queue on the page's thread nor stall it. Where workers cannot be had, the page decodes them.

import { decodeAtSize, type PixelSize } from './pictureBytes';
import type { DecodeAnswer, DecodeRequest } from './pictureDecodeWorker';

const MOST_WORKERS = 4;

function startWorker(): Worker | null {
  if (typeof Worker === 'undefined' || typeof createImageBitmap !== 'function') return null;
  try {
    return new Worker(new URL('./pictureDecodeWorker.ts', import.meta.url), { type: 'module' });
  } catch {
    return null;
  }
}

/** Decodes one picture in a worker; null when the worker failed (the caller then decodes it). */
function inWorker(worker: Worker, request: DecodeRequest): Promise<ImageBitmap | null | 'failed'> {
  return new Promise((resolve) => {
    const onMessage = (event: MessageEvent<DecodeAnswer>) => {
      if (event.data.id !== request.id) return;
      worker.removeEventListener('message', onMessage);
      worker.removeEventListener('error', onError);
      resolve(event.data.bitmap);
    };
    const onError = () => {
      worker.removeEventListener('message', onMessage);
      worker.removeEventListener('error', onError);
      resolve('failed');
    };
    worker.addEventListener('message', onMessage);
    worker.addEventListener('error', onError);
    worker.postMessage(request);
  });
}

/**
 * Bitmaps of the pictures at their sizes, one promise each in the order asked (null for a picture
 * that did not decode). The workers end once every picture is answered or the time limit is over.
 */
export function decodePicturesAtSize(pictures: readonly (readonly [string, PixelSize])[], timeLimitMs: number): Promise<ImageBitmap | null>[] {
  const count = Math.min(MOST_WORKERS, Math.max(1, (navigator.hardwareConcurrency || 2) - 1), pictures.length);
  const workers: Worker[] = [];
  for (let i = 0; i < count; i++) {
    const worker = startWorker();
    if (worker) workers.push(worker);
  }
  const decoded = pictures.map(async ([src, size], id) => {
    const answer = workers.length > 0 ? await inWorker(workers[id % workers.length], { id, src, size }) : 'failed';
    return answer === 'failed' ? decodeAtSize(src, size) : answer;
  });
  let timer: ReturnType<typeof setTimeout> | undefined;
  void Promise.race([Promise.all(decoded), new Promise((resolve) => (timer = setTimeout(resolve, timeLimitMs)))]).finally(() => {
    clearTimeout(timer);
    for (const worker of workers) worker.terminate();
  });
  return decoded;
}
