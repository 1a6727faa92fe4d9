// The project document as the editor holds it and writes it into the board file.
//
// Items and connections are flat JSON records. Loading takes them as they stand, so every field
// except `id` and `kind` may be missing on a record read from disk, and fields this editor does
// not know are carried along unchanged (they survive because records are only ever copied with
// spreads, never rebuilt field by field).

export type ItemKind = 'node' | 'sticky' | 'text' | 'image' | 'shape' | 'stroke' | 'board';

export type AnchorSide = 'top' | 'right' | 'bottom' | 'left' | 'auto';

export type ShapeKind = 'rect' | 'circle' | 'oval' | 'line' | 'arrow';

export type ArrowCurveStyle = 'rounded' | 'sharp';

export type Theme = 'dark' | 'light';

export interface Point {
  x: number;
  y: number;
}

export interface Item {
  id: string;
  kind: ItemKind;
  x: number;
  y: number;
  w?: number;
  h?: number;
  /** Degrees clockwise about the box centre, in [0, 360). */
  rotation?: number;
  hidden?: boolean;
  locked?: boolean;
  bg?: string;
  // node, sticky, board
  title?: string;
  text?: string;
  color?: string;
  fontSize?: number;
  // text
  html?: string;
  fontFamily?: string;
  bold?: boolean;
  italic?: boolean;
  underline?: boolean;
  strike?: boolean;
  align?: 'left' | 'center' | 'right';
  highlight?: string;
  // image
  src?: string;
  // shape, stroke
  shape?: ShapeKind;
  d?: string;
  svgW?: number;
  svgH?: number;
  stroke?: string;
  strokeWidth?: number;
  strokeOpacity?: number;
  fill?: string;
  glow?: boolean;
  startPt?: Point;
  endPt?: Point;
  controlPoints?: Point[];
  arrowCurveStyle?: ArrowCurveStyle;
}

export interface Connection {
  id: string;
  fromId: string;
  toId: string;
  fromSide: AnchorSide;
  toSide: AnchorSide;
  color: string;
  label?: string;
}

/** One board (page) of the project. Records read from disk may lack any field but `id`. */
export interface BoardRecord {
  id: string;
  name?: string;
  items?: Item[];
  connections?: Connection[];
  panX?: number;
  panY?: number;
  zoom?: number;
  /** Absent from a record rebuilt when the user left its board. */
  createdAt?: number;
  updatedAt?: number;
}

/** The document part of the editor state: what loading replaces and saving writes. */
export interface ProjectState {
  projectName: string;
  boards: BoardRecord[];
  activeBoardId: string;
  items: Item[];
  connections: Connection[];
  title: string;
  theme: Theme;
}

export interface ViewOffset {
  panX: number;
  panY: number;
  zoom: number;
}

export const ACCENT_COLOR = '#b289ef';
export const SCHEMA_VERSION = '1.0.0';
export const PROJECT_DOCUMENT_ID = 'korvo-board-current';
export const FIRST_BOARD_ID = 'board-1';
export const DEFAULT_PROJECT_NAME = 'Project 1';
export const DEFAULT_BOARD_NAME = 'Board 1';
export const UNTITLED = 'Untitled';
