// Reading exported files back: pictures decoded by the browser, videos by ffprobe.

import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'playwright-core';

export interface DecodedPicture {
  width: number;
  height: number;
  rgba: Buffer;
}

/** RGBA at (x, y). */
export function pixelAt(picture: DecodedPicture, x: number, y: number): number[] {
  const at = (y * picture.width + x) * 4;
  return [...picture.rgba.subarray(at, at + 4)];
}

/** Decodes a picture file in the page; every pixel comes back as RGBA bytes. */
export async function decodePicture(page: Page, bytes: Buffer, type: string): Promise<DecodedPicture> {
  const decoded = await page.evaluate(
    async ({ base64, type }) => {
      const data = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([data], { type }));
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const ctx = canvas.getContext('2d')!;
      ctx.drawImage(bitmap, 0, 0);
      const pixels = ctx.getImageData(0, 0, bitmap.width, bitmap.height).data;
      // Back as Base64: a plain array of millions of numbers is slow to hand over.
      const reader = new FileReader();
      const dataUrl = await new Promise<string>((resolve) => {
        reader.onload = () => resolve(String(reader.result));
        reader.readAsDataURL(new Blob([pixels]));
      });
      return { width: bitmap.width, height: bitmap.height, base64: dataUrl.slice(dataUrl.indexOf(',') + 1) };
    },
    { base64: bytes.toString('base64'), type },
  );
  return { width: decoded.width, height: decoded.height, rgba: Buffer.from(decoded.base64, 'base64') };
}

/** The codec and frame size of a video file's first video stream, as ffprobe reads them. */
export function probeVideo(bytes: Buffer, name: string): { codec: string; width: number; height: number } {
  const folder = mkdtempSync(join(tmpdir(), 'korvo-video-'));
  try {
    const path = join(folder, name);
    writeFileSync(path, bytes);
    const out = execFileSync(
      'ffprobe',
      ['-v', 'error', '-select_streams', 'v:0', '-show_entries', 'stream=codec_name,width,height', '-of', 'json', path],
      { encoding: 'utf8' },
    );
    const [stream] = JSON.parse(out).streams;
    return { codec: stream.codec_name, width: stream.width, height: stream.height };
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}
