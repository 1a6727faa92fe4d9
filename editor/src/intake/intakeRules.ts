// Which files an intake action takes, where their images land, and what a pasted text becomes.

import type { Point } from '../document/types';

export const MAX_FILES_PER_ACTION = 10;
export const MAX_FILE_BYTES = 25 * 1024 * 1024;
export const CASCADE_STEP = 24;
export const DOWNSCALE_LIMIT = 2560;

/** The slice of a File the rules look at. */
export interface FileFacts {
  type: string;
  size: number;
}

/**
 * The files one action processes, each with its index among the first ten. Files past the tenth,
 * non-images and files over 25 MiB are dropped without a message; the index keeps its gap so the
 * cascade still shows where a skipped file would have been.
 */
export function acceptedFiles<F extends FileFacts>(files: readonly F[]): { file: F; index: number }[] {
  return files
    .slice(0, MAX_FILES_PER_ACTION)
    .map((file, index) => ({ file, index }))
    .filter(({ file }) => file.type.startsWith('image/') && file.size <= MAX_FILE_BYTES);
}

/** Top-left of the i-th image of an action: centred on the anchor, stepped down-right by 24 units. */
export function cascadePosition(anchor: Point, size: { w: number; h: number }, index: number): Point {
  return {
    x: Math.round(anchor.x - size.w / 2 + CASCADE_STEP * index),
    y: Math.round(anchor.y - size.h / 2 + CASCADE_STEP * index),
  };
}

/** The size an image is re-encoded at: the longer side at most `limit`, the other in proportion. */
export function downscaledSize(width: number, height: number, limit = DOWNSCALE_LIMIT): { width: number; height: number } {
  if (width <= limit && height <= limit) return { width: Math.max(1, width), height: Math.max(1, height) };
  const ratio = limit / Math.max(width, height);
  return {
    width: Math.max(1, width >= height ? limit : Math.round(width * ratio)),
    height: Math.max(1, height > width ? limit : Math.round(height * ratio)),
  };
}

const IMAGE_ADDRESS = /^https?:\/\/\S+\.(?:png|jpe?g|webp|gif|svg)(?:\?\S*)?$/i;
const LONG_TEXT = 120;

export type PastedText = { kind: 'image'; url: string } | { kind: 'sticky'; text: string } | { kind: 'text'; text: string };

/** What a pasted plain text becomes; null for text that is empty once trimmed. */
export function classifyPastedText(raw: string): PastedText | null {
  const text = raw.trim();
  if (text === '') return null;
  if (IMAGE_ADDRESS.test(text)) return { kind: 'image', url: text };
  if (text.length > LONG_TEXT || /[\r\n]/.test(text)) return { kind: 'sticky', text };
  return { kind: 'text', text };
}
