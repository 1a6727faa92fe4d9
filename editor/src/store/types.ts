// Fields and named operations of the editor store. Views subscribe to single fields (or use
// `useShallow` for object selectors); every change goes through one of these operations.

import type { AnchorSide, ArrowCurveStyle, Connection, Item, Point, ProjectState, Theme } from '../document/types';
import type { PortableBoard } from '../document/portable';

export type Tool = 'select' | 'hand' | 'draw' | 'text' | 'eraser';
export type DrawShape = 'pen' | 'rect' | 'circle' | 'oval' | 'line' | 'arrow';
export type PenType = 'pen' | 'marker' | 'highlighter' | 'fountain';
export type MascotMood = 'default' | 'happy' | 'dizzy' | 'focused' | 'flat' | 'worried' | 'content';

/** A connection being dragged out of a card's side handle (world coordinates). */
export interface ActiveConnecting {
  fromId: string;
  fromSide: AnchorSide;
  startX: number;
  startY: number;
  currentX: number;
  currentY: number;
  targetId: string | null;
  targetSide: AnchorSide | null;
}

export interface ViewFields {
  zoom: number;
  panX: number;
  panY: number;
  targetZoom: number;
  targetPanX: number;
  targetPanY: number;
}

export interface HistoryFields {
  /** Item snapshots, oldest first; always as long as `pastConnections`. */
  past: Item[][];
  pastConnections: Connection[][];
  /** Item snapshots, next redo first; always as long as `futureConnections`. */
  future: Item[][];
  futureConnections: Connection[][];
}

export interface EditorFields extends ProjectState, ViewFields, HistoryFields {
  tool: Tool;
  drawShape: DrawShape;
  shapeFilled: boolean;
  penType: PenType;
  brushSize: number;
  brushColor: string;
  selectedIds: string[];
  selectedConnectionId: string | null;
  activeConnecting: ActiveConnecting | null;
  editingTextId: string | null;
  previewMode: boolean;
  gridSnap: boolean;
  mascotMood: MascotMood;
}

export interface PositionUpdate {
  id: string;
  x: number;
  y: number;
}

export interface ItemPatch {
  id: string;
  patch: Partial<Item>;
}

/** The items and connections at the start of a live gesture, handed back to `commitHistory`. */
export interface HistorySnapshot {
  items: Item[];
  connections: Connection[];
}

export interface DocumentOperations {
  hydrateFromDisk(): Promise<void>;
  setTitle(name: string): void;
  toggleTheme(): void;
  setProjectName(name: string): void;
}

export interface ItemOperations {
  addItem(item: Item): void;
  removeItem(id: string): void;
  clearStrokes(): void;
  clearAll(): void;
  moveItems(ids: string[], dx: number, dy: number): void;
  setItemsPositions(list: PositionUpdate[], commit?: boolean): void;
  updateItems(list: ItemPatch[], commit?: boolean): void;
  updateItemStyle(id: string, patch: Partial<Item>): void;
  updateItemText(id: string, text: string): void;
  updateTextItem(id: string, text: string, html: string): void;
  updateItemTitle(id: string, title: string): void;
  updateItemColor(id: string, color: string): void;
  resizeItem(id: string, w: number, h: number): void;
  updateItemArrowPoints(id: string, start: Point, end: Point, points: Point[], style?: ArrowCurveStyle, commit?: boolean): void;
  updateItemLinePoints(id: string, start: Point, end: Point, commit?: boolean): void;
  setArrowCurveStyle(id: string, style: ArrowCurveStyle): void;
  /** Returns the new artboard's id. */
  addBoardContainer(title?: string, x?: number, y?: number, w?: number, h?: number): string;
  duplicateSelected(): void;
  deleteSelected(): void;
}

export interface ConnectionOperations {
  addConnection(conn: Connection): void;
  removeConnection(id: string): void;
  updateConnectionLabel(id: string, label: string): void;
  startConnecting(fromId: string, fromSide: AnchorSide, x: number, y: number): void;
  updateConnecting(x: number, y: number, targetId?: string | null, targetSide?: AnchorSide | null): void;
  cancelConnecting(): void;
  finishConnecting(targetId?: string | null, targetSide?: AnchorSide | null): void;
  /** Returns the new node's id, or '' when no drag was active. */
  finishConnectingWithNewNode(x: number, y: number): string;
}

export interface SelectionOperations {
  select(ids: string[]): void;
  selectConnection(id: string | null): void;
  setEditingTextId(id: string | null): void;
  bringForward(id: string): void;
  sendBackward(id: string): void;
  bringToFront(id: string): void;
  sendToBack(id: string): void;
  toggleItemHidden(id: string): void;
  toggleItemLocked(id: string): void;
  togglePreviewMode(): void;
  setGridSnap(on: boolean): void;
  /** After a rendering failure: back to the select tool with nothing selected, dragged or edited. */
  resetInteraction(): void;
}

export interface ToolOperations {
  setTool(tool: Tool, keepShape?: boolean): void;
  setDrawShape(shape: DrawShape): void;
  setShapeFilled(on: boolean): void;
  setPenType(type: PenType): void;
  setBrush(size: number, color: string): void;
  setMascotMood(mood: MascotMood): void;
  triggerMascotMood(mood: MascotMood, ms?: number): void;
}

export interface ViewOperations {
  zoomBy(delta: number, cx: number, cy: number, immediate?: boolean): void;
  panBy(dx: number, dy: number): void;
  setPanTarget(x: number, y: number): void;
  tick(dt?: number): void;
  resetView(): void;
}

export interface HistoryOperations {
  /** Ends a live gesture: records `before` as one step when the gesture changed anything. */
  commitHistory(before: HistorySnapshot): void;
  undo(): void;
  redo(): void;
}

/** The content and history at one moment, to fold later steps into one. */
export interface HistoryMark extends HistorySnapshot {
  history: HistoryFields;
}

/** An item, or a connection, that an agent batch adds. */
export type Addition = { item: Item } | { connection: Connection };

/** Fields an agent batch lays over the item with this id. */
export interface ItemPatch {
  id: string;
  patch: Partial<Item>;
}

export interface AgentBatchOperations {
  markHistory(): HistoryMark;
  /** Replaces the steps recorded since `mark` with one step back to the content at the mark. */
  foldHistorySince(mark: HistoryMark): void;
  /**
   * Adds items and connections in order, in one change, as if each went through `addItem` or
   * `addConnection`: the same selection, one history step each, refused duplicate joins.
   */
  applyAdditions(additions: readonly Addition[]): void;
  /**
   * Lays each patch over its item in order, in one change, as if each went through
   * `updateItemStyle`: one history step for each patch whose item exists.
   */
  applyItemPatches(patches: readonly ItemPatch[]): void;
}

export interface MindMapOperations {
  addConnectedChildNode(id: string): string;
  addConnectedSiblingNode(id: string): string;
  autoLayoutMindMap(): void;
}

export interface ProjectBoardOperations {
  addBoard(name?: string): string;
  switchBoard(id: string): void;
  renameBoard(id: string, name: string): void;
  duplicateBoard(id: string): string;
  deleteBoard(id: string): void;
}

/** Opening a portable board: the checked content replaces the live board, keeping its id and view. */
export interface PortableBoardOperations {
  openPortableBoard(board: PortableBoard & { theme: Theme }): void;
}

export type EditorOperations = DocumentOperations &
  ItemOperations &
  ConnectionOperations &
  SelectionOperations &
  ToolOperations &
  ViewOperations &
  HistoryOperations &
  AgentBatchOperations &
  MindMapOperations &
  ProjectBoardOperations &
  PortableBoardOperations;

export type EditorStore = EditorFields & EditorOperations;
