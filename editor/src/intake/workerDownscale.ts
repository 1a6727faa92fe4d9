// The page's side of the downscale worker: one worker, started on first use, which takes files one
// at a time (ten large photos at once would otherwise hold ten full-size rasters in memory).

import type { DownscaleAnswer } from './downscaleWorker';

/** A file re-encoded by the worker: its data URL ('' for no picture) and the picture's pixels. */
export interface Downscaled {
  dataUrl: string;
  picture?: ImageBitmap;
}

let worker: Worker | null = null;
let unavailable = false;
let nextId = 0;
const waiting = new Map<number, (answer: Downscaled | null) => void>();

function start(): Worker | null {
  if (worker || unavailable) return worker;
  if (typeof Worker === 'undefined' || typeof OffscreenCanvas === 'undefined') {
    unavailable = true;
    return null;
  }
  try {
    worker = new Worker(new URL('./downscaleWorker.ts', import.meta.url), { type: 'module' });
  } catch {
    unavailable = true;
    return null;
  }
  worker.onmessage = (event: MessageEvent<DownscaleAnswer>) => {
    const { id, dataUrl, picture } = event.data;
    waiting.get(id)?.(dataUrl === null ? null : { dataUrl, picture });
    waiting.delete(event.data.id);
  };
  worker.onerror = () => {
    // A worker that cannot start (or dies) hands every file back to the page's own path.
    unavailable = true;
    worker?.terminate();
    worker = null;
    for (const answer of waiting.values()) answer(null);
    waiting.clear();
  };
  return worker;
}

/** The re-encoded file from the worker; null when the page must do it itself. */
export function downscaleInWorker(file: Blob): Promise<Downscaled | null> {
  const running = start();
  if (!running) return Promise.resolve(null);
  const id = ++nextId;
  return new Promise((resolve) => {
    waiting.set(id, resolve);
    running.postMessage({ id, file });
  });
}
