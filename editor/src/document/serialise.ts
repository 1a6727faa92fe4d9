// The project document as written into the board file.

import { indentedJson, finish, type Work } from './recordsJson';
import { DEFAULT_PROJECT_NAME, PROJECT_DOCUMENT_ID, SCHEMA_VERSION, UNTITLED, type ProjectState } from './types';

/**
 * Serialises a project whose board list already holds the active record refreshed from the live
 * state, as JSON indented by two spaces, pausing after each record written afresh. Both header
 * times are the time of this save. Undefined keys are left out; every field of the items, known
 * or not, is kept.
 */
export function* projectDocumentText(project: ProjectState, now: number): Work<string> {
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
  return (yield* indentedJson(document)) as string;
}

/** The whole document text at once. */
export function serialiseProject(project: ProjectState, now: number): string {
  return finish(projectDocumentText(project, now));
}
