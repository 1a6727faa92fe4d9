// The Inspiration Queue as the editor holds it: the stored lists, and the panel's first 200 images.
// Every change is written through to local storage at once.

import { createStore } from 'zustand/vanilla';
import { useStore } from 'zustand';
import { browserStorage, type StorageAccess } from '../document/mirror';
import {
  QUEUE_KEYS,
  QUEUE_PANEL_LIMIT,
  readQueuedImages,
  readQueuedNotes,
  withQueuedImage,
  withQueuedNote,
  writeQueueList,
  type QueueNote,
  type QueueRefusal,
} from './queueLists';

export interface QueueState {
  /** The first 200 stored images, newest first: what the panel lists. */
  images: string[];
  notes: QueueNote[];
  /** Rereads both lists from storage (another window or an extension may have written them). */
  load(): void;
  /** Resolves the refusal, or null when the image was queued. */
  queueImage(address: string): QueueRefusal | null;
  queueNote(text: string, url: string): QueueRefusal | null;
}

export function createQueueStore(access: StorageAccess, now: () => number = Date.now) {
  return createStore<QueueState>()((set) => ({
    images: readQueuedImages(access).slice(0, QUEUE_PANEL_LIMIT),
    notes: readQueuedNotes(access),
    load() {
      set({ images: readQueuedImages(access).slice(0, QUEUE_PANEL_LIMIT), notes: readQueuedNotes(access) });
    },
    queueImage(address) {
      // The stored list may hold more than the panel shows: the rules apply to all of it.
      const added = withQueuedImage(readQueuedImages(access), address);
      if (!added.ok) return added.reason;
      writeQueueList(access, QUEUE_KEYS.images, added.list);
      set({ images: added.list.slice(0, QUEUE_PANEL_LIMIT) });
      return null;
    },
    queueNote(text, url) {
      const added = withQueuedNote(readQueuedNotes(access), text, url, now());
      if (!added.ok) return added.reason;
      writeQueueList(access, QUEUE_KEYS.texts, added.list);
      set({ notes: added.list });
      return null;
    },
  }));
}

export const queueStore = createQueueStore(browserStorage);

export function useQueue<T>(selector: (state: QueueState) => T): T {
  return useStore(queueStore, selector);
}
