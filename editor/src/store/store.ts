// The editor's store. Views read with selectors: `useEditorStore((s) => s.items)`, and
// `useEditorStore(useShallow((s) => ({ zoom: s.zoom, panX: s.panX })))` for several fields;
// event handlers call operations through `useEditorStore.getState()`.

import { createBoardStore } from './createBoardStore';
import { pageEnv } from './env';

export const useEditorStore = createBoardStore(pageEnv);

export type { BoardStore } from './createBoardStore';
export type * from './types';
