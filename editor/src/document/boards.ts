// Board records and the live state of the active board.

import { DEFAULT_BOARD_NAME, FIRST_BOARD_ID, type BoardRecord, type Connection, type Item, type ViewOffset } from './types';

/** What the editor holds live for the active board, as opposed to what its record says. */
export interface LiveBoard extends ViewOffset {
  title: string;
  items: Item[];
  connections: Connection[];
}

/** The one record of a project that has no board list yet. */
export function firstBoardRecord(name: string | undefined, items: Item[], connections: Connection[], now: number): BoardRecord {
  return {
    id: FIRST_BOARD_ID,
    name: name || DEFAULT_BOARD_NAME,
    items,
    connections,
    panX: 0,
    panY: 0,
    zoom: 1,
    createdAt: now,
    updatedAt: now,
  };
}

/** The active record brought up to date from the live board, keeping its other fields. */
export function refreshedRecord(record: BoardRecord, live: LiveBoard, now: number): BoardRecord {
  return {
    ...record,
    name: live.title,
    items: live.items,
    connections: live.connections,
    panX: live.panX,
    panY: live.panY,
    zoom: live.zoom,
    updatedAt: now,
  };
}

/** The board list with the active record refreshed; other records stay the same objects. */
export function boardsWithActiveRefreshed(boards: BoardRecord[], activeId: string, live: LiveBoard, now: number): BoardRecord[] {
  return boards.map((record) => (record.id === activeId ? refreshedRecord(record, live, now) : record));
}

/** The record left behind when the user leaves a board: only what the live state knows. */
export function rebuiltRecord(id: string, live: LiveBoard, now: number): BoardRecord {
  return refreshedRecord({ id }, live, now);
}

/** The id saves write as active: the live one, else the first board's, else the first-board id. */
export function effectiveActiveId(activeBoardId: string, boards: BoardRecord[]): string {
  return activeBoardId || boards[0]?.id || FIRST_BOARD_ID;
}

export function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}
