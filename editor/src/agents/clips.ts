// Browser-extension clips: notes and images go onto the board in a masonry block, or into the
// Inspiration Queue. Clip handling never fails loudly; what it did is told in a short message.

import { isRecord } from '../document/boards';
import { newItemId } from '../document/ids';
import { ACCENT_COLOR } from '../document/types';
import type { QueueState } from '../intake/queueStore';
import type { AgentEnv, AgentImages } from './agentEnv';
import { CLIP_WIDTH, placeClip, type ClipBlock } from './clipMasonry';
import { clipKey, createDuplicateGuard } from './duplicateGuard';
import { viewCentre } from './placement';

/** The Inspiration Queue's two lists; each add answers false when the entry was refused. */
export interface ClipQueue {
  addImage(src: string): boolean;
  addText(text: string, pageUrl: string): boolean;
}

/**
 * The Inspiration Queue's store as clips reach it, so that a clip obeys the queue's rules and
 * shows in the queue panel at once.
 */
export function clipQueueOf(queue: { getState(): Pick<QueueState, 'queueImage' | 'queueNote'> }): ClipQueue {
  return {
    addImage: (src) => queue.getState().queueImage(src) === null,
    addText: (text, pageUrl) => queue.getState().queueNote(text, pageUrl) === null,
  };
}

export interface ClipEnv extends AgentEnv {
  queue: ClipQueue;
}

const LONG_NOTE_LENGTH = 70;

const isLongNote = (note: string) => note.length > LONG_NOTE_LENGTH || note.includes('\n');

/** The height of a note on the board: long notes grow with their length, short ones are 110. */
export function noteHeight(note: string): number {
  if (!isLongNote(note)) return 110;
  return Math.min(Math.max(140 + 16 * Math.floor(note.length / 35), 170), 320);
}

/** The height of a 320-wide image clip from the image's width and height. */
export function imageClipHeight(width: number, height: number): number {
  return Math.round(Math.min(Math.max((CLIP_WIDTH * height) / width, 150), 420));
}

const positive = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value) && value > 0;
const nonEmpty = (value: unknown): value is string => typeof value === 'string' && value !== '';

async function clipImageSize(clip: Record<string, unknown>, src: string, images: AgentImages) {
  if (positive(clip.width) && positive(clip.height)) return { w: clip.width, h: clip.height };
  return images.naturalSize(src);
}

/** Handles clips one after another as they arrive, with one masonry block and one duplicate guard. */
export function createClipHandler(env: ClipEnv) {
  const guard = createDuplicateGuard();
  let block: ClipBlock | null = null;

  const place = (height: number) => {
    const placed = placeClip(block, viewCentre(env.store.getState(), env.windowSize()), height, env.now());
    block = placed.block;
    return placed;
  };

  const placeNote = (note: string) => {
    const h = noteHeight(note);
    const { position, row, column } = place(h);
    env.store.getState().addItem({
      id: newItemId(),
      kind: 'sticky',
      ...position,
      w: CLIP_WIDTH,
      h,
      text: note,
      bg: ACCENT_COLOR,
      color: '#ffffff',
      fontSize: isLongNote(note) ? 15 : 18,
    });
    env.notify(`Note placed at [Row ${row}, Col ${column}]`);
  };

  const placeImage = async (clip: Record<string, unknown>, src: string) => {
    const size = await clipImageSize(clip, src, env.images);
    const h = imageClipHeight(size.w, size.h);
    const { position, row, column } = place(h);
    env.store.getState().addItem({ id: newItemId(), kind: 'image', ...position, w: CLIP_WIDTH, h, src });
    env.notify(`Image placed at [Row ${row}, Col ${column}]`);
  };

  return async function handleClip(clip: unknown): Promise<void> {
    if (!isRecord(clip)) return;
    if (!guard.admit(clipKey(clip), env.now())) return;
    const toQueue = clip.target === 'queue';
    const src = nonEmpty(clip.src) ? clip.src : undefined;
    if (nonEmpty(clip.text) && (clip.type === 'text' || src === undefined)) {
      const note = clip.text.trim();
      if (note === '') return;
      if (!toQueue) return placeNote(note);
      const added = env.queue.addText(note, nonEmpty(clip.pageUrl) ? clip.pageUrl : '');
      env.notify(added ? 'Note added to Inspiration Queue' : 'Note already in Queue');
      return;
    }
    if (src === undefined) return;
    if (!toQueue) return placeImage(clip, src);
    env.notify(env.queue.addImage(src) ? 'Image clipped to Inspiration Queue' : 'Image already in Queue');
  };
}
