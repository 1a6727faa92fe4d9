// The project document as written into the board file.

import { DEFAULT_PROJECT_NAME, PROJECT_DOCUMENT_ID, SCHEMA_VERSION, UNTITLED, type ProjectState } from './types';

/**
 * Serialises a project whose board list already holds the active record refreshed from the live
 * state. Both header times are the time of this save. JSON.stringify leaves undefined keys out
 * and keeps every field of the items, known or not.
 */
export function serialiseProject(project: ProjectState, now: number): string {
  const document = {
    schemaVersion: SCHEMA_VERSION,
    id: PROJECT_DOCUMENT_ID,
    title: project.title || UNTITLED,
    theme: project.theme,
    projectName: project.projectName || DEFAULT_PROJECT_NAME,
    boards: project.boards,
    activeBoardId: project.activeBoardId,
    createdAt: now,
    updatedAt: now,
    items: project.items,
    connections: project.connections,
    // The live view is kept per board in the records; the top-level view is a fixed placeholder.
    viewport: { panX: 0, panY: 0, zoom: 1 },
    queue: [],
  };
  return JSON.stringify(document, null, 2);
}
