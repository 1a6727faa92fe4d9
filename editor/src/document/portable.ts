// Portable board JSON: one board moved in and out of the project as a small document of its own.

import { isRecord } from './boards';
import type { Connection, Item, Theme } from './types';

export interface PortableBoard {
  title: string;
  items: Item[];
  connections: Connection[];
}

export const INVALID_BOARD_JSON = 'Invalid board JSON';
const IMPORTED_BOARD_TITLE = 'Imported Board';

/** The form written by "Save Board (.json)". */
export function portableSaveJson(board: PortableBoard, now: Date): string {
  const { title, items, connections } = board;
  return JSON.stringify({ title, items, connections, date: now.toISOString() }, null, 2);
}

/** The form copied by "Share / Copy JSON". */
export function portableCopyJson(board: PortableBoard): string {
  const { title, items, connections } = board;
  return JSON.stringify({ title, items, connections }, null, 2);
}

/** "My Board" becomes "my-board-board.json". */
export function portableFileName(title: string): string {
  return `${title.toLowerCase().replace(/\s+/g, '-')}-board.json`;
}

export type OpenedPortableBoard =
  { kind: 'invalid'; message: string } | { kind: 'ignored' } | { kind: 'board'; board: PortableBoard & { theme: Theme } };

/**
 * Reads a portable board file. Text that is not JSON is reported; JSON without an `items` array
 * is ignored without a message, as the menu has always done.
 */
export function readPortableBoard(text: string, currentTheme: Theme): OpenedPortableBoard {
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    return { kind: 'invalid', message: INVALID_BOARD_JSON };
  }
  if (!isRecord(parsed) || !Array.isArray(parsed.items)) return { kind: 'ignored' };
  const title = typeof parsed.title === 'string' && parsed.title.length > 0 ? parsed.title : IMPORTED_BOARD_TITLE;
  const theme = parsed.theme === 'light' || parsed.theme === 'dark' ? parsed.theme : currentTheme;
  return {
    kind: 'board',
    board: {
      title,
      items: parsed.items as Item[],
      connections: Array.isArray(parsed.connections) ? (parsed.connections as Connection[]) : [],
      theme,
    },
  };
}
