// Picture benchmark page: exporting a large board as PNG, and taking in ten large photos at once.
// The page exposes window.picturesBench for the driver script (run.mjs).

import { mixedBoard } from '../canvas/boardFixture.mjs';
import type { Item } from '../../editor/src/document/types';
import { canvasToBlob } from '../../editor/src/export/encodeRaster';
import { stillScale } from '../../editor/src/export/region';
import { loadPictures } from '../../editor/src/export/pictures';
import { drawScene } from '../../editor/src/export/rasterWriter';
import { describeBoard, type BoardSnapshot } from '../../editor/src/export/renderStill';
import { sceneImages } from '../../editor/src/export/scene';
import { readAsDataUrl } from '../../editor/src/intake/downscale';
import { handleFiles } from '../../editor/src/intake/imageIntake';
import { useEditorStore } from '../../editor/src/store/store';
import { invoke, isNative } from '../../editor/src/bridge';

interface ExportTimes {
  sceneMs: number;
  picturesMs: number;
  drawMs: number;
  encodeMs: number;
  handOverMs: number;
  width: number;
  height: number;
  bytes: number;
}

declare global {
  interface Window {
    picturesBench: {
      prepareBoard(items: number, pictures: number): Promise<void>;
      exportPng(): Promise<ExportTimes>;
      preparePhotos(count: number, width: number, height: number): Promise<void>;
      intake(): Promise<{ totalMs: number; frames: number[] }>;
    };
  }
}

/** A photo-like picture: gradients and noise, so encoders get real work. */
async function photo(width: number, height: number, seed: number, type: string, quality: number): Promise<Blob> {
  const canvas = new OffscreenCanvas(width, height);
  const ctx = canvas.getContext('2d')!;
  const gradient = ctx.createLinearGradient(0, 0, width, height);
  gradient.addColorStop(0, `hsl(${(seed * 47) % 360} 70% 55%)`);
  gradient.addColorStop(1, `hsl(${(seed * 47 + 160) % 360} 60% 35%)`);
  ctx.fillStyle = gradient;
  ctx.fillRect(0, 0, width, height);
  const tile = ctx.createImageData(256, 256);
  for (let i = 0; i < tile.data.length; i += 4) {
    const v = (Math.sin(i * 12.9898 + seed) * 43758.5453) % 1;
    tile.data[i] = tile.data[i + 1] = tile.data[i + 2] = 128 + v * 60;
    tile.data[i + 3] = 40;
  }
  const noise = new OffscreenCanvas(256, 256);
  noise.getContext('2d')!.putImageData(tile, 0, 0);
  ctx.fillStyle = ctx.createPattern(noise, 'repeat')!;
  ctx.fillRect(0, 0, width, height);
  return canvas.convertToBlob({ type, quality });
}

let board: BoardSnapshot | null = null;
let photos: File[] = [];

window.picturesBench = {
  async prepareBoard(count, pictures) {
    const items: Item[] = mixedBoard(count);
    const imageSlots = items.filter((item) => item.kind === 'image').slice(0, pictures);
    for (let i = 0; i < imageSlots.length; i++) {
      imageSlots[i].src = await readAsDataUrl(await photo(1280, 800, i, 'image/jpeg', 0.9));
    }
    board = {
      items,
      connections: [],
      theme: 'dark',
      title: 'Benchmark',
      view: { targetPanX: 0, targetPanY: 0, targetZoom: 1 },
      windowSize: { width: innerWidth, height: innerHeight },
    };
  },

  async exportPng() {
    // The steps of the still export's rendering, timed one by one.
    const t0 = performance.now();
    const scene = describeBoard(board!, { matchView: false, transparent: false, scaleFor: stillScale });
    const t1 = performance.now();
    const pictures = await loadPictures(sceneImages(scene.nodes));
    const t2 = performance.now();
    const canvas = document.createElement('canvas');
    canvas.width = scene.width;
    canvas.height = scene.height;
    drawScene(canvas.getContext('2d')!, scene, pictures);
    const t3 = performance.now();
    const blob = await canvasToBlob(canvas, 'image/png');
    const t4 = performance.now();
    // What the file save does before the native writer gets the file.
    await readAsDataUrl(blob);
    const t5 = performance.now();
    return { sceneMs: t1 - t0, picturesMs: t2 - t1, drawMs: t3 - t2, encodeMs: t4 - t3, handOverMs: t5 - t4, width: canvas.width, height: canvas.height, bytes: blob.size };
  },

  async preparePhotos(count, width, height) {
    photos = [];
    for (let i = 0; i < count; i++) photos.push(new File([await photo(width, height, i, 'image/jpeg', 0.92)], `photo${i}.jpg`, { type: 'image/jpeg' }));
    useEditorStore.getState().clearAll();
  },

  async intake() {
    const frames: number[] = [];
    let last = performance.now();
    let running = true;
    const tick = (now: number) => {
      frames.push(now - last);
      last = now;
      if (running) requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
    const t0 = performance.now();
    await handleFiles(photos, {
      store: useEditorStore,
      toast: () => undefined,
      isNative,
      invoke,
      windowSize: () => ({ width: innerWidth, height: innerHeight }),
    });
    const totalMs = performance.now() - t0;
    running = false;
    if (useEditorStore.getState().items.length !== photos.length) throw new Error('not every photo became an item');
    return { totalMs, frames };
  },
};
