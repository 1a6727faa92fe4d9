// Reading exported files back in the browser itself: pixels of pictures, the size of a video.

import type { Page } from 'playwright-core';

export interface DecodedPicture {
  width: number;
  height: number;
  rgba: number[];
}

/** RGBA at (x, y). */
export function pixelAt(picture: DecodedPicture, x: number, y: number): number[] {
  const at = (y * picture.width + x) * 4;
  return picture.rgba.slice(at, at + 4);
}

/** Every pixel of a picture file, as RGBA bytes. */
export function decodePicture(page: Page, bytes: Buffer, type: string): Promise<DecodedPicture> {
  return page.evaluate(
    async ({ base64, type }) => {
      const binary = atob(base64);
      const data = new Uint8Array(binary.length);
      for (let i = 0; i < binary.length; i++) data[i] = binary.charCodeAt(i);
      const bitmap = await createImageBitmap(new Blob([data], { type }));
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const ctx = canvas.getContext('2d')!;
      ctx.drawImage(bitmap, 0, 0);
      return { width: bitmap.width, height: bitmap.height, rgba: [...ctx.getImageData(0, 0, bitmap.width, bitmap.height).data] };
    },
    { base64: bytes.toString('base64'), type },
  );
}

/** The frame size of a video file, as the page's video element reads it. */
export function videoSize(page: Page, bytes: Buffer, type: string): Promise<{ width: number; height: number; duration: number }> {
  return page.evaluate(
    async ({ base64, type }) => {
      const binary = atob(base64);
      const data = new Uint8Array(binary.length);
      for (let i = 0; i < binary.length; i++) data[i] = binary.charCodeAt(i);
      const video = document.createElement('video');
      video.muted = true;
      video.src = URL.createObjectURL(new Blob([data], { type }));
      await new Promise((resolve, reject) => {
        video.onloadedmetadata = resolve;
        video.onerror = () => reject(new Error('the video does not load'));
      });
      return { width: video.videoWidth, height: video.videoHeight, duration: video.duration };
    },
    { base64: bytes.toString('base64'), type },
  );
}
