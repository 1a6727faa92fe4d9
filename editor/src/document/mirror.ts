// The local mirror: a copy of the project in the page's local storage. Without the native core it
// is the project's only storage; with it, a fast first picture until the board file is loaded.
// Every access is guarded: storage that cannot be read counts as empty, failed writes are ignored.

import { firstBoardRecord, isRecord } from './boards';
import { themeFrom } from './normalise';
import { DEFAULT_BOARD_NAME, DEFAULT_PROJECT_NAME, type BoardRecord, type Connection, type Item, type ProjectState } from './types';

export const MIRROR_KEYS = {
  items: 'korvo_board_items',
  connections: 'korvo_board_connections',
  title: 'korvo_board_title',
  theme: 'korvo_theme',
  boards: 'korvo_project_boards',
  projectName: 'korvo_project_name',
  activeBoardId: 'korvo_active_board_id',
} as const;

export type MirrorField = keyof typeof MIRROR_KEYS;

/** Reaching local storage may itself throw (storage disabled, sandboxed page). */
export type StorageAccess = () => Storage;

export function browserStorage(): Storage {
  return window.localStorage;
}

/**
 * The shortest text each key of a storage was refused for lack of room. Local storage holds a few
 * megabytes per page; offering a text that cannot fit costs the frame its time for nothing, so a
 * text at least that long is not offered to that key again.
 */
const refusedLengths = new WeakMap<Storage, Map<string, number>>();

function isQuotaError(error: unknown): boolean {
  return error instanceof DOMException && (error.name === 'QuotaExceededError' || error.code === 22);
}

/** Writes one mirror key; a failed write is skipped. */
export function writeMirrorKey(access: StorageAccess, field: MirrorField, value: string): void {
  let storage: Storage;
  try {
    storage = access();
  } catch {
    return;
  }
  const key = MIRROR_KEYS[field];
  let refused = refusedLengths.get(storage);
  if (value.length >= (refused?.get(key) ?? Infinity)) return;
  try {
    storage.setItem(key, value);
  } catch (error) {
    // A full or blocked storage must not stop editing; the next save tries again if it fits.
    if (!isQuotaError(error)) return;
    if (!refused) refusedLengths.set(storage, (refused = new Map()));
    refused.set(key, value.length);
  }
}

/** Writes the given mirror keys; each write that fails is skipped. */
export function writeMirror(access: StorageAccess, values: Partial<Record<MirrorField, string>>): void {
  for (const [field, value] of Object.entries(values) as [MirrorField, string][]) writeMirrorKey(access, field, value);
}

export function defaultProject(now: number): ProjectState {
  const record = firstBoardRecord(DEFAULT_BOARD_NAME, [], [], now);
  return {
    projectName: DEFAULT_PROJECT_NAME,
    boards: [record],
    activeBoardId: record.id,
    items: [],
    connections: [],
    title: DEFAULT_BOARD_NAME,
    theme: 'dark',
  };
}

function parseBoardList(text: string | null): BoardRecord[] {
  if (text === null) return [];
  try {
    const parsed: unknown = JSON.parse(text);
    return Array.isArray(parsed) ? parsed.filter((record) => isRecord(record) && typeof record.id === 'string') : [];
  } catch {
    return [];
  }
}

/** Parses an items or connections key; text that is not JSON throws, an absent key or non-array is empty. */
function parseArrayKey<T>(text: string | null): T[] {
  if (text === null) return [];
  const parsed: unknown = JSON.parse(text);
  return Array.isArray(parsed) ? (parsed as T[]) : [];
}

/** Whether the mirror holds a board at all (its items or its title key exists). */
export function mirrorHoldsBoard(access: StorageAccess): boolean {
  try {
    const storage = access();
    return storage.getItem(MIRROR_KEYS.items) !== null || storage.getItem(MIRROR_KEYS.title) !== null;
  } catch {
    return false;
  }
}

/**
 * The project as the mirror holds it, computed when the editor starts. Storage that cannot be
 * read, or items or connections that are not JSON, give the built-in default project.
 */
export function readStartupState(access: StorageAccess, now: number): ProjectState {
  try {
    const storage = access();
    const read = (field: MirrorField) => storage.getItem(MIRROR_KEYS[field]);
    let boards = parseBoardList(read('boards'));
    if (boards.length === 0) {
      const items = parseArrayKey<Item>(read('items'));
      const connections = parseArrayKey<Connection>(read('connections'));
      boards = [firstBoardRecord(read('title') || DEFAULT_BOARD_NAME, items, connections, now)];
    }
    const activeId = read('activeBoardId');
    const active = boards.find((record) => record.id === activeId) ?? boards[0];
    return {
      projectName: read('projectName') || DEFAULT_PROJECT_NAME,
      boards,
      activeBoardId: active.id,
      items: Array.isArray(active.items) ? active.items : [],
      connections: Array.isArray(active.connections) ? active.connections : [],
      title: active.name || DEFAULT_BOARD_NAME,
      theme: themeFrom(read('theme')),
    };
  } catch {
    return defaultProject(now);
  }
}
