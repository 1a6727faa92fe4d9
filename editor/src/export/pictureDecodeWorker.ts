// Decodes inline pictures for an export away from the page's thread.

import { decodeAtSize, type PixelSize } from './pictureBytes';

export interface DecodeRequest {
  id: number;
  src: string;
  size: PixelSize;
}

export interface DecodeAnswer {
  id: number;
  bitmap: ImageBitmap | null;
}

declare function postMessage(message: DecodeAnswer, transfer: Transferable[]): void;

self.onmessage = async (event: MessageEvent<DecodeRequest>) => {
  const { id, src, size } = event.data;
  const bitmap = await decodeAtSize(src, size);
  postMessage({ id, bitmap }, bitmap ? [bitmap] : []);
};
