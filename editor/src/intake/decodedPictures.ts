// Pictures just taken in, as the intake worker decoded them, by the data URL they were encoded
// to. The canvas shows a new image item from these pixels, so the page never decodes a large
// picture during a frame; each is shown once, by the first element made for it. One that no
// element takes soon is let go: it holds a full raster.

const UNCLAIMED_MS = 10_000;

interface Kept {
  bitmap: ImageBitmap;
  expiry: ReturnType<typeof setTimeout>;
}

const kept = new Map<string, Kept>();

export function keepDecodedPicture(src: string, bitmap: ImageBitmap): void {
  // The same picture taken in twice: the newer pixels serve both.
  takeDecodedPicture(src)?.close();
  const expiry = setTimeout(() => takeDecodedPicture(src)?.close(), UNCLAIMED_MS);
  kept.set(src, { bitmap, expiry });
}

/** The kept picture, still kept. */
export function decodedPicture(src: string): ImageBitmap | undefined {
  return kept.get(src)?.bitmap;
}

/** The kept picture's size. */
export function decodedPictureSize(src: string): { width: number; height: number } | undefined {
  const bitmap = decodedPicture(src);
  return bitmap && { width: bitmap.width, height: bitmap.height };
}

/** The kept picture, handed over: it is no longer kept, and no longer let go when unclaimed. */
export function takeDecodedPicture(src: string): ImageBitmap | undefined {
  const entry = kept.get(src);
  if (!entry) return undefined;
  kept.delete(src);
  clearTimeout(entry.expiry);
  return entry.bitmap;
}
