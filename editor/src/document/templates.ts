// What a newly created item holds, by the gesture that creates it. Positions are canvas units;
// callers convert pointer and view-centre positions first.

import { newArtboardId, newItemId } from './ids';
import { CREATED, TEXT_DEFAULTS } from './itemKinds';
import { ACCENT_COLOR, type Item, type Point } from './types';

/** A node card with its top-left corner at (x, y), rounded to whole units. */
function nodeCard(x: number, y: number, w: number, h: number, title: string, color: string): Item {
  return { id: newItemId(), kind: 'node', x: Math.round(x), y: Math.round(y), w, h, title, text: '', color };
}

/** Double-click on empty canvas: a node centred on the pointer. */
export function newTopicNode(pointer: Point): Item {
  const { w, h } = CREATED.node;
  return nodeCard(pointer.x - w / 2, pointer.y - h / 2, w, h, 'New Topic', ACCENT_COLOR);
}

/** Mind-map button or key M: a node centred on the view centre. */
export function newCentralTopicNode(viewCentre: Point): Item {
  const { w, h } = CREATED.node;
  return nodeCard(viewCentre.x - w / 2, viewCentre.y - h / 2, w, h, 'Central Topic', ACCENT_COLOR);
}

/** Sticky button or key N: a sticky note centred on the view centre. */
export function newStickyNote(viewCentre: Point): Item {
  const { w, h } = CREATED.sticky;
  return {
    id: newItemId(),
    kind: 'sticky',
    x: viewCentre.x - w / 2,
    y: viewCentre.y - h / 2,
    w,
    h,
    text: '',
    bg: ACCENT_COLOR,
  };
}

/** Click with the text tool: a text box with its top-left at the pointer. */
export function newTextBox(pointer: Point): Item {
  return {
    id: newItemId(),
    kind: 'text',
    x: pointer.x,
    y: pointer.y,
    ...CREATED.text,
    text: 'Type something...',
    ...TEXT_DEFAULTS,
  };
}

/** Artboard button or key B, and `addBoardContainer`. */
export function newArtboard(title = 'Board', x = 100, y = 100, w = CREATED.board.w, h = CREATED.board.h): Item {
  return { id: newArtboardId(), kind: 'board', x, y, w, h, title };
}

/** A connection drag released on empty canvas: a node just below-right of the release point. */
export function newIdeaNode(release: Point, color: string | undefined): Item {
  const { w, h } = CREATED.newIdea;
  return nodeCard(release.x - 20, release.y - 30, w, h, 'New Idea', color || ACCENT_COLOR);
}
