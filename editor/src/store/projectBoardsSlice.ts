// The boards (pages) of the project: adding, switching, renaming, duplicating and deleting.
//
// A board change schedules a save, so that the board file and the local mirror learn of it even
// when the app is closed before the next edit (closing the window flushes a pending save). The save
// starts its quiet period once the new board's first frame has been drawn.

import { rebuiltRecord, type LiveBoard } from '../document/boards';
import { newBoardId, newItemId } from '../document/ids';
import { UNTITLED, type BoardRecord, type Connection, type Item } from '../document/types';
import type { Slice } from './context';
import { EMPTY_HISTORY } from './history';
import type { EditorFields, ProjectBoardOperations } from './types';

/** The state that makes `record` the active board: its content, its view, nothing selected. */
function activation(record: BoardRecord): Partial<EditorFields> {
  const panX = record.panX ?? 0;
  const panY = record.panY ?? 0;
  const zoom = record.zoom ?? 1;
  return {
    activeBoardId: record.id,
    items: record.items ?? [],
    connections: record.connections ?? [],
    title: record.name || UNTITLED,
    zoom,
    panX,
    panY,
    targetZoom: zoom,
    targetPanX: panX,
    targetPanY: panY,
    selectedIds: [],
    selectedConnectionId: null,
    editingTextId: null,
    activeConnecting: null,
    ...EMPTY_HISTORY,
  };
}

/** Copies of the items and connections with fresh ids; connection ends follow their copies. */
function copyContent(items: Item[], connections: Connection[]) {
  const copyOf = new Map<string, string>();
  const itemCopies = items.map((item) => {
    const id = newItemId();
    copyOf.set(item.id, id);
    return { ...item, id };
  });
  const connectionCopies = connections.map((c) => ({
    ...c,
    id: newItemId(),
    fromId: copyOf.get(c.fromId) ?? c.fromId,
    toId: copyOf.get(c.toId) ?? c.toId,
  }));
  return { items: itemCopies, connections: connectionCopies };
}

export const projectBoardsSlice: Slice<ProjectBoardOperations> = ({ get, change, forgetGesture, env, saves }) => {
  /** The board list with the current board's record rebuilt from the live state. */
  const boardsLeavingCurrent = (): BoardRecord[] => {
    const state = get();
    const live: LiveBoard = state;
    return state.boards.map((record) => (record.id === state.activeBoardId ? rebuiltRecord(record.id, live, env.now()) : record));
  };

  const commitBoards = (patch: Partial<EditorFields>) => {
    forgetGesture();
    change(patch, 'none');
    saves.scheduleAfterNextPaint(get());
  };

  const open = (boards: BoardRecord[], record: BoardRecord) => commitBoards({ boards, ...activation(record) });

  return {
    addBoard(name = '') {
      const now = env.now();
      const boards = boardsLeavingCurrent();
      const record: BoardRecord = {
        id: newBoardId(now),
        name: name.trim() || `Board ${boards.length + 1}`,
        items: [],
        connections: [],
        panX: 0,
        panY: 0,
        zoom: 1,
        createdAt: now,
        updatedAt: now,
      };
      open([...boards, record], record);
      return record.id;
    },

    switchBoard(id) {
      const state = get();
      const target = state.boards.find((record) => record.id === id);
      if (id === state.activeBoardId || !target) return;
      open(boardsLeavingCurrent(), target);
    },

    renameBoard(id, name) {
      const state = get();
      if (!state.boards.some((record) => record.id === id)) return;
      const title = name.trim() || UNTITLED;
      const now = env.now();
      const boards = state.boards.map((record) => (record.id === id ? { ...record, name: title, updatedAt: now } : record));
      commitBoards(id === state.activeBoardId ? { boards, title } : { boards });
    },

    duplicateBoard(id) {
      const state = get();
      const source = state.boards.find((record) => record.id === id);
      if (!source) return '';
      const isActive = id === state.activeBoardId;
      const content = isActive ? copyContent(state.items, state.connections) : copyContent(source.items ?? [], source.connections ?? []);
      const now = env.now();
      const record: BoardRecord = {
        id: newBoardId(now),
        name: `${isActive ? state.title : (source.name ?? UNTITLED)} (Copy)`,
        ...content,
        panX: isActive ? state.panX : (source.panX ?? 0),
        panY: isActive ? state.panY : (source.panY ?? 0),
        zoom: isActive ? state.zoom : (source.zoom ?? 1),
        createdAt: now,
        updatedAt: now,
      };
      open([...boardsLeavingCurrent(), record], record);
      return record.id;
    },

    deleteBoard(id) {
      const state = get();
      if (state.boards.length <= 1 || !state.boards.some((record) => record.id === id)) return;
      const boards = state.boards.filter((record) => record.id !== id);
      if (id === state.activeBoardId) open(boards, boards[0]);
      else commitBoards({ boards });
    },
  };
};
