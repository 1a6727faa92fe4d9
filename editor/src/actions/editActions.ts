// Undo, redo, duplicate, select all, delete and Escape.

import { modLetter } from './keys';
import type { ActionContext, EditorAction } from './types';

const hasSelection = (ctx: ActionContext) => ctx.editor.getState().selectedIds.length > 0;

export const editActions: EditorAction[] = [
  {
    id: 'edit.undo',
    label: 'Undo',
    tooltip: 'Undo (Ctrl+Z)',
    keys: [modLetter('z', false)],
    run: (ctx) => ctx.editor.getState().undo(),
  },
  {
    id: 'edit.redo',
    label: 'Redo',
    tooltip: 'Redo (Ctrl+Shift+Z)',
    keys: [modLetter('y'), modLetter('z', true)],
    run: (ctx) => ctx.editor.getState().redo(),
  },
  {
    id: 'edit.duplicate',
    label: 'Duplicate',
    tooltip: 'Duplicate (Ctrl+D)',
    keys: [modLetter('d')],
    enabled: hasSelection,
    run: (ctx) => ctx.editor.getState().duplicateSelected(),
  },
  {
    id: 'edit.selectAll',
    label: 'Select all',
    keys: [modLetter('a')],
    run: (ctx) => {
      const state = ctx.editor.getState();
      state.select(state.items.filter((item) => !item.hidden && !item.locked).map((item) => item.id));
    },
  },
  {
    id: 'edit.delete',
    label: 'Delete',
    tooltip: 'Delete selected (Del)',
    keys: [{ codes: ['Delete', 'Backspace'], keys: ['delete', 'backspace'], mod: 'none', preventDefault: true }],
    // A selected connection alone is deleted too.
    enabled: (ctx) => hasSelection(ctx) || ctx.editor.getState().selectedConnectionId !== null,
    run: (ctx) => ctx.editor.getState().deleteSelected(),
  },
  {
    id: 'edit.escape',
    label: 'Clear selection',
    keys: [{ codes: ['Escape'], keys: ['escape'], mod: 'any', preventDefault: false }],
    run: (ctx) => {
      const editor = ctx.editor.getState();
      editor.select([]);
      editor.selectConnection(null);
      if (editor.previewMode) editor.togglePreviewMode();
      const screen = ctx.screen.getState();
      screen.closePanel();
      screen.closeDialog('export');
    },
  },
];
