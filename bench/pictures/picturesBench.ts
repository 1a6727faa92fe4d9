// Picture benchmark page: exporting a large board as PNG, and taking in ten large photos at once.
// The page exposes window.picturesBench for the driver script (run.mjs).

import { mixedBoard } from '../canvas/boardFixture.mjs';
import { framesDuring, photo } from './photo.mjs';
import type { Item } from '../../editor/src/document/types';
import { canvasToBlob } from '../../editor/src/export/encodeRaster';
import { stillScale } from '../../editor/src/export/region';
import { loadPictures } from '../../editor/src/export/pictures';
import { drawScene } from '../../editor/src/export/rasterWriter';
import { describeBoard, type BoardSnapshot } from '../../editor/src/export/renderStill';
import { scenePictureSizes } from '../../editor/src/export/scene';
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

/** Long enough for the save that follows the last item: its quiet period and its writing. */
const SETTLE_MS = 3000;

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
    const scene = describeBoard(board!, {
      matchView: false,
      transparent: false,
      scaleFor: stillScale,
    });
    const t1 = performance.now();
    const pictures = await loadPictures(scenePictureSizes(scene.nodes, scene.scale));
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
    return {
      sceneMs: t1 - t0,
      picturesMs: t2 - t1,
      drawMs: t3 - t2,
      encodeMs: t4 - t3,
      handOverMs: t5 - t4,
      width: canvas.width,
      height: canvas.height,
      bytes: blob.size,
    };
  },

  async preparePhotos(count, width, height) {
    photos = [];
    for (let i = 0; i < count; i++)
      photos.push(new File([await photo(width, height, i, 'image/jpeg', 0.92)], `photo${i}.jpg`, { type: 'image/jpeg' }));
    useEditorStore.getState().clearAll();
  },

  async intake() {
    const t0 = performance.now();
    let totalMs = 0;
    const taken = async () => {
      await handleFiles(photos, {
        store: useEditorStore,
        toast: () => undefined,
        isNative,
        invoke,
        windowSize: () => ({ width: innerWidth, height: innerHeight }),
      });
      totalMs = performance.now() - t0;
    };
    // The frames go on past the last item, over the save it schedules.
    const frames = await framesDuring(taken, SETTLE_MS);
    if (useEditorStore.getState().items.length !== photos.length) throw new Error('not every photo became an item');
    return { totalMs, frames };
  },
};
