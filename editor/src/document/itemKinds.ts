// What each item kind knows: the size it is made and drawn with, the stand-in sizes the various
// readers use for a record without one, its colours, its look around the selection, how far its
// drawing reaches outside its box, how the eraser finds it, and its mark on the far-out overview.
// Readers ask this table instead of keeping numbers of their own, so that every part of the editor
// agrees on an item's box.

import { drawNodeCard, drawPicture, drawStickyNote, drawTextBlock, drawVectorPath, type KindDrawing } from './kindDrawings';
import { ACCENT_COLOR, type Item, type ItemKind, type Theme } from './types';

export interface Size {
  readonly w: number;
  readonly h: number;
}

/**
 * Stand-ins for a record without `w` or `h`. Each use keeps its own on purpose: a board read from
 * disk may hold unsized items, and selection, connection sides and layout were each made for a
 * different reader.
 */
export const MISSING_SIZE = {
  /** Selection box, hit tests, view fitting, board frame contents, resizing, the eraser. */
  gesture: { w: 200, h: 150 },
  /** The far item when an automatic connection side is decided, and connection drop targets. */
  facing: { w: 240, h: 140 },
  /** The near item of a connection anchor, for kinds with no anchor size of their own. */
  anchor: { w: 150, h: 100 },
  /** Mind-map layout. */
  layoutCard: { w: 240, h: 140 },
} satisfies Record<string, Size>;

/** How the eraser finds an item under the pointer. */
export type EraserReach =
  /** Anywhere inside the box. */
  | 'box'
  /** Inside the box widened by a screen margin, so thin strokes are easy to catch. */
  | 'widened'
  /** Small ones anywhere inside; large ones only near their outline, so their middle stays free. */
  | 'outline';

export interface OverviewBox {
  shape: 'box';
  radius: number;
  fill: string | null;
  outline: string | null;
}

export interface OverviewPath {
  shape: 'path';
  d: string;
  fill: string | null;
  stroke: string | null;
  strokeWidth: number;
  strokeOpacity: number;
}

/** Image pictures are drawn by the overview itself when decoded; until then, this tone. */
export interface OverviewPicture {
  shape: 'picture';
  src: string | null;
  placeholder: string;
}

export type OverviewLook = OverviewBox | OverviewPath | OverviewPicture;

export interface ItemKindEntry {
  /** The selection label for one item of this kind. */
  label: string;
  /** What the canvas draws for a record without a size; null where the box grows with its content. */
  drawn: Size | null;
  /** The near item's size for a connection anchor. */
  anchor: Size;
  /** The far item's size when an automatic connection side is decided. */
  facing: Size;
  /** How far a connection's anchor sits outside the box (where the handles are). */
  anchorOffset: number;
  /** Corner radius of the selection frame around one item of this kind. */
  selectionRadius: number;
  /** How far shadows, glows, halos and label tabs reach outside the box, in world units. */
  bleed: number;
  eraserReach: EraserReach;
  /** The look on the far-out overview, or null when the item shows nothing there. */
  overview(item: Item, theme: Theme): OverviewLook | null;
  /** How the item is drawn into exported pictures, or null when exports leave it out. */
  exportDrawing: KindDrawing | null;
}

const FRAME_LINE: Record<Theme, string> = { dark: 'rgba(255, 255, 255, 0.2)', light: 'rgba(0, 0, 0, 0.2)' };
const IMAGE_TONE = 'rgba(161, 161, 170, 0.55)';
// Shadows reach about 60 units; the node's halo ring and handles, and a frame's label tab, a little further.
const BLEED = 80;

export const TEXT_DEFAULTS = { fontSize: 24, color: '#09090b', highlight: ACCENT_COLOR } as const;

const paint = (value: string | undefined): string | null => (value && value !== 'none' && value !== 'transparent' ? value : null);

function pathLook(item: Item): OverviewPath | null {
  const fill = paint(item.fill);
  const stroke = paint(item.stroke);
  if (!item.d || (!fill && !stroke)) return null;
  return { shape: 'path', d: item.d, fill, stroke, strokeWidth: item.strokeWidth ?? 1, strokeOpacity: item.strokeOpacity ?? 1 };
}

const NODE_SIZE: Size = { w: 200, h: 200 };
const STICKY_SIZE: Size = { w: 220, h: 220 };

/** Sizes of new items by what makes them; the ones that differ from their kind's are named. */
export const CREATED = {
  node: NODE_SIZE,
  sticky: STICKY_SIZE,
  text: { w: 240, h: 60 },
  board: { w: 600, h: 400 },
  /** A connection drag released on empty canvas. */
  newIdea: { w: 220, h: 200 },
  /** Cards of a mind map described by an agent. */
  mindMapCard: { w: 220, h: 160 },
} satisfies Record<string, Size>;

/** What most kinds share: no size of their own, a plain box everywhere. */
const PLAIN = {
  drawn: null,
  anchor: MISSING_SIZE.anchor,
  facing: MISSING_SIZE.facing,
  anchorOffset: 0,
  selectionRadius: 12,
  bleed: BLEED,
  eraserReach: 'box',
} as const satisfies Partial<ItemKindEntry>;

const entries: Record<ItemKind, ItemKindEntry> = {
  node: {
    ...PLAIN,
    label: 'Node',
    exportDrawing: drawNodeCard,
    drawn: NODE_SIZE,
    anchor: NODE_SIZE,
    facing: NODE_SIZE,
    anchorOffset: 12,
    selectionRadius: 20,
    overview: (item) => ({ shape: 'box', radius: 20, fill: nodeColour(item), outline: null }),
  },
  sticky: {
    ...PLAIN,
    label: 'Sticky',
    exportDrawing: drawStickyNote,
    drawn: STICKY_SIZE,
    anchor: STICKY_SIZE,
    selectionRadius: 16,
    overview: (item) => ({ shape: 'box', radius: 16, fill: stickyColour(item), outline: null }),
  },
  // A text box's stored height is only a minimum, and without a width the block takes its text's.
  text: {
    ...PLAIN,
    label: 'Text',
    exportDrawing: drawTextBlock,
    overview: (item) => ({ shape: 'box', radius: 12, fill: item.highlight ?? TEXT_DEFAULTS.highlight, outline: null }),
  },
  image: {
    ...PLAIN,
    label: 'Image',
    exportDrawing: drawPicture,
    overview: (item) => ({ shape: 'picture', src: item.src || null, placeholder: IMAGE_TONE }),
  },
  shape: { ...PLAIN, label: 'Shape', exportDrawing: drawVectorPath, eraserReach: 'outline', overview: pathLook },
  stroke: { ...PLAIN, label: 'Drawing', exportDrawing: drawVectorPath, eraserReach: 'widened', overview: pathLook },
  board: {
    ...PLAIN,
    label: 'Board',
    exportDrawing: null,
    selectionRadius: 24,
    overview: (_item, theme) => ({ shape: 'box', radius: 24, fill: null, outline: FRAME_LINE[theme] }),
  },
};

/** Records from disk may carry a kind this editor does not know; they draw nothing and act as boxes. */
const UNKNOWN_KIND: ItemKindEntry = { ...entries.image, label: 'Item', overview: () => null, exportDrawing: null };

export function kindOf(item: Pick<Item, 'kind'>): ItemKindEntry {
  return Object.hasOwn(entries, item.kind) ? entries[item.kind] : UNKNOWN_KIND;
}

/** A node card's colour: its accent, else its background, else the editor's accent. */
export function nodeColour(item: Item): string {
  return item.color || item.bg || ACCENT_COLOR;
}

export function stickyColour(item: Item): string {
  return item.bg || ACCENT_COLOR;
}
