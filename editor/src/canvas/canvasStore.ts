// The canvas reaches the editor store through this one module.

import type { EditorStore } from '../store/types';

export { useEditorStore as useEditor, useEditorStore as editorStore } from '../store/store';

/** What the canvas bindings need of the store: its state and its changes. Unit tests pass a small fake. */
export interface StoreLike {
  getState(): EditorStore;
  subscribe(listener: (state: EditorStore, previous: EditorStore) => void): () => void;
}
