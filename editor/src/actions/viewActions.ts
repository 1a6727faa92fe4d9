// Zoom steps, resetting the view, grid snapping, presentation mode and the theme.

import { letter } from './keys';
import type { ActionContext, EditorAction } from './types';

function zoomAboutCentre(ctx: ActionContext, delta: number): void {
  const { width, height } = ctx.windowSize();
  ctx.editor.getState().zoomBy(delta, width / 2, height / 2, true);
}

export const viewActions: EditorAction[] = [
  {
    id: 'view.zoomIn',
    label: 'Zoom in',
    tooltip: 'Zoom in (+)',
    keys: [{ codes: ['Equal', 'NumpadAdd'], keys: ['=', '+'], mod: 'any', preventDefault: true }],
    run: (ctx) => zoomAboutCentre(ctx, -1),
  },
  {
    id: 'view.zoomOut',
    label: 'Zoom out',
    tooltip: 'Zoom out (-)',
    keys: [{ codes: ['Minus', 'NumpadSubtract'], keys: ['-', '_'], mod: 'any', preventDefault: true }],
    run: (ctx) => zoomAboutCentre(ctx, 1),
  },
  {
    id: 'view.reset',
    label: 'Reset zoom and center view',
    tooltip: 'Reset zoom to 100% & center items (0)',
    keys: [{ codes: ['Digit0', 'Numpad0'], keys: ['0'], mod: 'any', preventDefault: true }],
    run: (ctx) => ctx.editor.getState().resetView(),
  },
  {
    id: 'view.gridSnap',
    label: 'Snap to grid (G)',
    keys: [letter('g')],
    active: (ctx) => ctx.editor.getState().gridSnap,
    run: (ctx) => {
      const { gridSnap, setGridSnap } = ctx.editor.getState();
      setGridSnap(!gridSnap);
    },
  },
  {
    id: 'view.present',
    label: 'Presentation Mode',
    tooltip: (ctx) => (ctx.editor.getState().previewMode ? 'Exit Presentation Mode (Esc)' : 'Presentation Mode (Esc)'),
    active: (ctx) => ctx.editor.getState().previewMode,
    run: (ctx) => {
      const editor = ctx.editor.getState();
      const entering = !editor.previewMode;
      editor.togglePreviewMode();
      if (!entering) return;
      editor.select([]);
      const screen = ctx.screen.getState();
      screen.closePanel();
      screen.closeDialog('export');
      screen.setMenuOpen(false);
    },
  },
  {
    id: 'view.theme',
    label: 'Toggle theme',
    tooltip: (ctx) => (ctx.editor.getState().theme === 'light' ? 'Switch to Dark mode' : 'Switch to Light mode'),
    run: (ctx) => ctx.editor.getState().toggleTheme(),
  },
];
