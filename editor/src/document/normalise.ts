// Turning a parsed board file into the live document. Items and connections are taken as they
// stand: readers tolerate missing fields with their own fallbacks, and unknown fields are kept.

import { firstBoardRecord, isRecord } from './boards';
import { DEFAULT_PROJECT_NAME, UNTITLED, type BoardRecord, type Connection, type Item, type ProjectState, type Theme } from './types';

export function themeFrom(value: unknown): Theme {
  return value === 'light' ? 'light' : 'dark';
}

function nonEmptyString(value: unknown): string | undefined {
  return typeof value === 'string' && value.length > 0 ? value : undefined;
}

/** The live document for a parsed board file, or null when the text holds no JSON object. */
export function normaliseProject(parsed: unknown, now: number): ProjectState | null {
  if (!isRecord(parsed)) return null;
  const title = nonEmptyString(parsed.title) ?? UNTITLED;
  const items = Array.isArray(parsed.items) ? (parsed.items as Item[]) : [];
  const connections = Array.isArray(parsed.connections) ? (parsed.connections as Connection[]) : [];

  // A list whose elements are all unusable counts as no list; unusable elements are kept as they are.
  const stored = Array.isArray(parsed.boards) ? (parsed.boards as BoardRecord[]) : [];
  const usable = stored.filter((record) => isRecord(record) && typeof record.id === 'string');
  const boards = usable.length > 0 ? stored : [firstBoardRecord(title, items, connections, now)];
  const active = usable.find((record) => record.id === parsed.activeBoardId) ?? usable[0] ?? boards[0];

  return {
    projectName: nonEmptyString(parsed.projectName) ?? DEFAULT_PROJECT_NAME,
    boards,
    activeBoardId: active.id,
    items: Array.isArray(active.items) ? active.items : items,
    connections: Array.isArray(active.connections) ? active.connections : connections,
    title: nonEmptyString(active.name) ?? title,
    theme: themeFrom(parsed.theme),
  };
}
