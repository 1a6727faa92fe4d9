// The Inspiration Queue's two lists and their rules, kept in local storage: image addresses and
// text notes, newest first, each list at most 500 long.

import type { StorageAccess } from '../document/mirror';

export const QUEUE_KEYS = { images: 'moodboardImages', texts: 'moodboardTexts' } as const;
export const QUEUE_LIMIT = 500;
export const QUEUE_PANEL_LIMIT = 200;
export const NOTE_LIMIT = 2000;

export interface QueueNote {
  text: string;
  url: string;
  ts: number;
}

export type QueueRefusal = 'blob' | 'duplicate' | 'empty';
export type QueueAdd<T> = { ok: true; list: T[] } | { ok: false; reason: QueueRefusal };

/** Two addresses are the same image when they match without their fragments, ignoring case. */
function addressKey(address: string): string {
  const hash = address.indexOf('#');
  return (hash < 0 ? address : address.slice(0, hash)).toLowerCase();
}

function collapse(text: string): string {
  return text.replace(/\s+/g, ' ').trim();
}

export function withQueuedImage(list: readonly string[], address: string): QueueAdd<string> {
  if (address.startsWith('blob:')) return { ok: false, reason: 'blob' };
  const key = addressKey(address);
  if (list.some((stored) => addressKey(stored) === key)) return { ok: false, reason: 'duplicate' };
  return { ok: true, list: [address, ...list].slice(0, QUEUE_LIMIT) };
}

export function withQueuedNote(list: readonly QueueNote[], text: string, url: string, now: number): QueueAdd<QueueNote> {
  const note = collapse(text).slice(0, NOTE_LIMIT);
  if (note === '') return { ok: false, reason: 'empty' };
  const key = note.toLowerCase();
  if (list.some((stored) => collapse(stored.text).toLowerCase() === key && stored.url === url)) {
    return { ok: false, reason: 'duplicate' };
  }
  return { ok: true, list: [{ text: note, url, ts: now }, ...list].slice(0, QUEUE_LIMIT) };
}

/** Reads one list; anything unreadable, absent or of the wrong shape reads as empty. */
function readList<T>(access: StorageAccess, key: string, keep: (entry: unknown) => entry is T): T[] {
  try {
    const parsed: unknown = JSON.parse(access().getItem(key) ?? '[]');
    return Array.isArray(parsed) ? parsed.filter(keep) : [];
  } catch {
    return [];
  }
}

const isAddress = (entry: unknown): entry is string => typeof entry === 'string' && entry !== '';
const isNote = (entry: unknown): entry is QueueNote => typeof entry === 'object' && entry !== null && typeof (entry as QueueNote).text === 'string';

export function readQueuedImages(access: StorageAccess): string[] {
  return readList(access, QUEUE_KEYS.images, isAddress);
}

export function readQueuedNotes(access: StorageAccess): QueueNote[] {
  return readList(access, QUEUE_KEYS.texts, isNote).map((note) => ({
    text: note.text,
    url: typeof note.url === 'string' ? note.url : '',
    ts: typeof note.ts === 'number' ? note.ts : 0,
  }));
}

/** Storage errors (full, disabled) are ignored: the queue is a convenience, never worth a failure. */
export function writeQueueList(access: StorageAccess, key: string, list: readonly unknown[]): void {
  try {
    access().setItem(key, JSON.stringify(list));
  } catch {
    // ignored on purpose
  }
}
