// Loading the project, and the project-wide settings: board title, theme, project name.

import { mirrorHoldsBoard, readStartupState, writeMirror } from '../document/mirror';
import { normaliseProject } from '../document/normalise';
import { DEFAULT_PROJECT_NAME, UNTITLED, type ProjectState } from '../document/types';
import type { Slice, SliceContext } from './context';
import type { DocumentOperations } from './types';

/** Why the board file is left alone after it could not be loaded; the editor shows it. */
export const BOARD_FILE_NOT_LOADED =
  'Board file not loaded: images from the last session are missing their pictures, so changes are not saved to the board file. Restart Korvo to try again.';

interface LoadResult {
  content?: string;
}

/** The project stored in the board file, or null when nothing usable is stored. */
async function loadFromBoardFile({ env }: SliceContext): Promise<ProjectState | null> {
  let result: LoadResult | null;
  try {
    result = await env.invoke<LoadResult | null>('load_board_state');
  } catch (error) {
    console.error('Failed to load board state:', error);
    return null;
  }
  if (!result || !result.content) return null;
  let parsed: unknown;
  try {
    parsed = JSON.parse(result.content);
  } catch (error) {
    console.error('Board file is not valid JSON:', error);
    return null;
  }
  const project = normaliseProject(parsed, env.now());
  if (!project) console.error('Board file does not hold a project document');
  return project;
}

export const documentSlice: Slice<DocumentOperations> = (ctx) => {
  const { get, change, forgetGesture, env, saves } = ctx;
  return {
    async hydrateFromDisk() {
      let project: ProjectState | null;
      if (env.isNative()) {
        project = await loadFromBoardFile(ctx);
        if (saves.boardFileAnswered(project !== null, get())) throw new Error(BOARD_FILE_NOT_LOADED);
      } else {
        // In a browser the mirror is the whole storage; it is read in full so that every board
        // of the project survives, not only the active one.
        project = mirrorHoldsBoard(env.storage) ? readStartupState(env.storage, env.now()) : null;
      }
      if (!project) return;
      forgetGesture();
      change(project, 'none');
    },

    setTitle(name) {
      const title = name.trim() || UNTITLED;
      const { boards, activeBoardId } = get();
      const now = env.now();
      change(
        {
          title,
          boards: boards.map((record) => (record.id === activeBoardId ? { ...record, name: title, updatedAt: now } : record)),
        },
        'save',
      );
    },

    toggleTheme() {
      change({ theme: get().theme === 'dark' ? 'light' : 'dark' }, 'save');
    },

    setProjectName(name) {
      const projectName = name.trim() || DEFAULT_PROJECT_NAME;
      writeMirror(env.storage, { projectName });
      change({ projectName }, 'none');
      // The board file must learn the name too, or a quit before the next edit would lose it.
      saves.schedule(get());
    },
  };
};
