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

/** Writes the given mirror keys; each write that fails is skipped. */
export function writeMirror(access: StorageAccess, values: Partial<Record<MirrorField, string>>): void {
  let storage: Storage;
  try {
    storage = access();
  } catch {
    return;
  }
  for (const [field, value] of Object.entries(values) as [MirrorField, string][]) {
    try {
      storage.setItem(MIRROR_KEYS[field], value);
    } catch {
      // A full or blocked storage must not stop editing; the next save tries again.
    }
  }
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
