// The side panels, the dialogs and the board menu's own entries.

import { pickFiles } from './filePicker';
import { letter } from './keys';
import { copyBoardJson, openBoardJson, saveBoardJson } from './portableBoard';
import type { DialogName, PanelName } from './screen';
import type { ActionContext, EditorAction } from './types';

function panelAction(id: string, panel: PanelName, label: string, tooltip?: string, key?: string, hint?: string): EditorAction {
  return {
    id,
    label,
    tooltip,
    hint,
    keys: key ? [letter(key)] : undefined,
    active: (ctx) => ctx.screen.getState().panel === panel,
    run: (ctx) => ctx.screen.getState().togglePanel(panel),
  };
}

function dialogAction(id: string, dialog: DialogName, label: string, hint: string): EditorAction {
  return { id, label, hint, run: (ctx) => ctx.screen.getState().openDialog(dialog) };
}

async function toastResult(ctx: ActionContext, message: Promise<string | null>): Promise<void> {
  const text = await message;
  if (text !== null) ctx.toast(text);
}

export const boardMenuActions: EditorAction[] = [
  panelAction('panel.queue', 'queue', 'Queue', 'Queue (Q)', 'q'),
  panelAction('panel.layers', 'layers', 'Layers', 'Layers (L)', 'l'),
  panelAction('panel.settings', 'settings', 'Board Settings', undefined, undefined, 'Grid / Delete'),
  {
    id: 'menu.toggle',
    label: 'Menu',
    tooltip: 'Menu',
    active: (ctx) => ctx.screen.getState().menuOpen,
    run: (ctx) => {
      const screen = ctx.screen.getState();
      screen.setMenuOpen(!screen.menuOpen);
    },
  },
  {
    id: 'board.export',
    label: 'Export',
    tooltip: 'Export as Image/GIF/Video',
    run: (ctx) => ctx.screen.getState().openDialog('export'),
  },
  {
    id: 'board.share',
    label: 'Share',
    tooltip: 'Share / Copy JSON',
    run: (ctx) => toastResult(ctx, copyBoardJson(ctx.editor)),
  },
  {
    id: 'board.center',
    label: 'Center',
    tooltip: 'Center & Reset View (0)',
    run: (ctx) => {
      ctx.editor.getState().resetView();
      ctx.toast('View centered (100%)');
    },
  },
  {
    id: 'mindmap.autoLayout',
    label: 'Auto-Layout Mind Map',
    hint: 'Tidy',
    run: (ctx) => {
      ctx.editor.getState().autoLayoutMindMap();
      ctx.toast('Mind Map organized');
    },
  },
  {
    id: 'board.saveJson',
    label: 'Save Board (.json)',
    run: (ctx) => toastResult(ctx, saveBoardJson(ctx.editor)),
  },
  {
    id: 'board.openJson',
    label: 'Open Board (.json)',
    run: async (ctx) => {
      const [file] = await pickFiles('.json,application/json', false);
      if (file) await toastResult(ctx, openBoardJson(ctx.editor, file));
    },
  },
  dialogAction('dialog.extension', 'extension', 'Add Extension to Browser', 'Clipper'),
  dialogAction('dialog.agent', 'agent', 'Connect AI Agent (CLI)', '127.0.0.1'),
];
