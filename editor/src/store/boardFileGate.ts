// Which saves may replace the board file. In the desktop app the store starts from the local
// mirror, and the mirror there leaves out inline pictures (the board file holds them). So:
// - until the board file has answered, no save reaches it; a save taken before a board file was
//   loaded holds the mirror's picture of the project and never replaces the file loaded after it;
// - when the board file could not be loaded, a project still holding an image item without its
//   picture is never written over it: the file on disk may hold those pictures.
// Nothing of this is written anywhere; it lives as long as the page.

import type { Item, ProjectState } from '../document/types';

/** What a save does with the board file: write it, keep the snapshot until the file answers, or leave it. */
export type BoardFileVerdict = 'write' | 'hold' | 'skip';

export interface BoardFileGate {
  /** Whether a snapshot taken now is taken before the board file answered. */
  waiting(): boolean;
  verdict(project: ProjectState, takenWhileWaiting: boolean): BoardFileVerdict;
  /** The board file answered, with a project that replaced the start-up state or with nothing usable. */
  answered(loaded: boolean): void;
  /** Whether saves of this project are kept from the board file because pictures were left out. */
  keepsPicturesSafe(project: ProjectState): boolean;
}

function lacksPicture(item: Item): boolean {
  return item !== null && typeof item === 'object' && item.kind === 'image' && typeof item.src !== 'string';
}

/** Whether any image item of the project, on any board, has no picture. */
export function holdsImageWithoutPicture(project: ProjectState): boolean {
  if (project.items.some(lacksPicture)) return true;
  return project.boards.some((record) => Array.isArray(record.items) && record.items.some(lacksPicture));
}

/**
 * The gate of a store. `startedFromMirror` is the start-up state when the store was built from the
 * local mirror; a store handed its project (tests, benchmarks) writes every save.
 */
export function boardFileGate(startedFromMirror: ProjectState | null): BoardFileGate {
  let state: 'waiting' | 'loaded' | 'failed' = startedFromMirror ? 'waiting' : 'loaded';
  // Image items without a picture in the start-up state are pictures the mirror left out; copies
  // made of them lack it too, so every image item without a picture counts while this holds.
  const picturesLeftOut = startedFromMirror !== null && holdsImageWithoutPicture(startedFromMirror);
  const keepsPicturesSafe = (project: ProjectState) => state === 'failed' && picturesLeftOut && holdsImageWithoutPicture(project);
  return {
    waiting: () => state === 'waiting',
    verdict(project, takenWhileWaiting) {
      if (state === 'waiting') return 'hold';
      if (state === 'loaded' && takenWhileWaiting) return 'skip';
      return keepsPicturesSafe(project) ? 'skip' : 'write';
    },
    answered(loaded) {
      if (state === 'waiting') state = loaded ? 'loaded' : 'failed';
    },
    keepsPicturesSafe,
  };
}
