// Small decoded copies of image items' pictures for the overview, where a picture is a few dozen
// pixels wide: decoding each address once, off the main path, and keeping only a small bitmap of it
// bounds both the work and the memory a board full of large pictures costs.

/** The longer side of a copy, in px: enough for a picture on the overview at any zoom it is shown at. */
export const COPY_SIDE = 96;
/** Copies kept; the least recently used go first (a tile drawn from one keeps its pixels). */
const KEPT = 1500;
const DECODING_AT_ONCE = 4;

type Copy = HTMLCanvasElement;
interface Entry {
  copy: Copy | null;
  /** Called once when the copy is ready. */
  waiting: Set<() => void>;
  failed: boolean;
}

const entries = new Map<string, Entry>();
const queue: string[] = [];
let decoding = 0;

function shrink(picture: HTMLImageElement): Copy {
  const fit = Math.min(1, COPY_SIDE / Math.max(picture.naturalWidth, picture.naturalHeight));
  const canvas = document.createElement('canvas');
  canvas.width = Math.max(1, Math.round(picture.naturalWidth * fit));
  canvas.height = Math.max(1, Math.round(picture.naturalHeight * fit));
  const context = canvas.getContext('2d');
  if (context) {
    context.imageSmoothingQuality = 'high';
    context.drawImage(picture, 0, 0, canvas.width, canvas.height);
  }
  return canvas;
}

function decodeNext(): void {
  while (decoding < DECODING_AT_ONCE && queue.length > 0) {
    const src = queue.shift()!;
    const entry = entries.get(src);
    if (!entry) continue;
    decoding++;
    const picture = new Image();
    picture.decoding = 'async';
    picture.src = src;
    picture
      .decode()
      .then(() => {
        if (picture.naturalWidth > 0 && picture.naturalHeight > 0) entry.copy = shrink(picture);
        else entry.failed = true;
      })
      .catch(() => {
        // Unreadable or unreachable: the item keeps its plain mark.
        entry.failed = true;
      })
      .finally(() => {
        decoding--;
        const waiting = [...entry.waiting];
        entry.waiting.clear();
        if (entry.copy) waiting.forEach((ready) => ready());
        decodeNext();
      });
  }
}

/**
 * The small copy of the picture at `src`, or null while it is being decoded (`ready` is then called
 * once it is) or could not be decoded.
 */
export function pictureCopy(src: string, ready: () => void): Copy | null {
  let entry = entries.get(src);
  if (entry) {
    // Most recently used last, so eviction takes the oldest first.
    entries.delete(src);
    entries.set(src, entry);
  } else {
    entry = { copy: null, waiting: new Set(), failed: false };
    entries.set(src, entry);
    queue.push(src);
    if (entries.size > KEPT) entries.delete(entries.keys().next().value!);
    decodeNext();
  }
  if (!entry.copy && !entry.failed) entry.waiting.add(ready);
  return entry.copy;
}
