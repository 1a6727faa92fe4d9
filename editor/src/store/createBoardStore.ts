// The one editor store: fields, and every family of operations composed into it.

import { create } from 'zustand';
import { subscribeWithSelector } from 'zustand/middleware';
import { agentBatchSlice } from '../agents/agentBatchSlice';
import { readStartupState } from '../document/mirror';
import { ACCENT_COLOR, type ProjectState } from '../document/types';
import { boardFileGate } from './boardFileGate';
import { connectionsSlice } from './connectionsSlice';
import { createContext } from './context';
import { documentSlice } from './documentSlice';
import type { StoreEnv } from './env';
import { freezePatch } from './freeze';
import { EMPTY_HISTORY } from './history';
import { historySlice } from './historySlice';
import { itemsSlice } from './itemsSlice';
import { lineShapesSlice } from './lineShapesSlice';
import { mindMapSlice } from './mindMapSlice';
import { createNotificationHold } from './notificationHold';
import { operationEvents } from './operationEvents';
import { portableSlice } from './portableSlice';
import { projectBoardsSlice } from './projectBoardsSlice';
import { createSaveScheduler } from './saveScheduler';
import { selectionEditsSlice } from './selectionEditsSlice';
import { selectionSlice } from './selectionSlice';
import { applyTheme } from './theme';
import { toolsSlice } from './toolsSlice';
import type { EditorFields, EditorStore } from './types';
import { viewSlice } from './viewSlice';

function initialFields(project: ProjectState): EditorFields {
  return {
    ...project,
    // The view always starts at the origin, whatever the stored boards say.
    zoom: 1,
    panX: 0,
    panY: 0,
    targetZoom: 1,
    targetPanX: 0,
    targetPanY: 0,
    ...EMPTY_HISTORY,
    tool: 'select',
    drawShape: 'pen',
    shapeFilled: false,
    penType: 'pen',
    brushSize: 4,
    brushColor: ACCENT_COLOR,
    selectedIds: [],
    selectedConnectionId: null,
    activeConnecting: null,
    editingTextId: null,
    previewMode: false,
    gridSnap: true,
    mascotMood: 'default',
  };
}

/**
 * Builds a store whose document part starts as `given` (by default the local mirror's start-up
 * state, which the board file then replaces). The page keeps one; tests and benchmarks build their own.
 */
export function createBoardStore(env: StoreEnv, given?: ProjectState) {
  const project = given ?? readStartupState(env.storage, env.now());
  const saves = createSaveScheduler(env, boardFileGate(given ? null : project));
  const fields = initialFields(project);
  if (env.freezeRecords) freezePatch(fields);

  const events = operationEvents();
  const notifications = createNotificationHold<EditorStore>();
  const useStore = create<EditorStore>()(
    notifications.wrap(
      subscribeWithSelector((set, get) => {
        const ctx = createContext(set, get, env, saves);
        const operations = events.publish(
          {
            ...documentSlice(ctx),
            ...itemsSlice(ctx),
            ...lineShapesSlice(ctx),
            ...selectionEditsSlice(ctx),
            ...connectionsSlice(ctx),
            ...selectionSlice(ctx),
            ...toolsSlice(ctx),
            ...viewSlice(ctx),
            ...historySlice(ctx),
            ...agentBatchSlice(ctx),
            ...mindMapSlice(ctx),
            ...projectBoardsSlice(ctx),
            ...portableSlice(ctx),
          },
          get,
        );
        return { ...fields, ...operations };
      }),
    ),
  );

  useStore.subscribe(
    (state) => state.theme,
    (theme) => applyTheme(theme, env),
  );

  return Object.assign(useStore, {
    /** Writes a pending save at once; resolves once every board-file save so far has answered. */
    flushPendingSave: () => saves.flush(),
    /** Follows every operation call (see operationEvents). */
    onOperation: events.onOperation,
    holdNotifications: notifications.holdNotifications,
  });
}

export type BoardStore = ReturnType<typeof createBoardStore>;
