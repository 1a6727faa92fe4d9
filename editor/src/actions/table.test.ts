import { describe, expect, it, vi } from 'vitest';
import { node, testStore } from '../store/testSupport';
import type { Item } from '../document/types';
import { createScreenStore } from './screen';
import { keyAction, runAction } from './table';
import type { ActionContext } from './types';

function context(items: Item[] = []) {
  const editor = testStore(items);
  const toast = vi.fn();
  const ctx: ActionContext = { editor, screen: createScreenStore(), toast, windowSize: () => ({ width: 1000, height: 600 }) };
  return { ctx, editor, toast };
}

const press = (code: string, extra: Partial<{ key: string; ctrlKey: boolean; metaKey: boolean; shiftKey: boolean }> = {}) => ({
  code,
  key: extra.key ?? '',
  ctrlKey: extra.ctrlKey ?? false,
  metaKey: extra.metaKey ?? false,
  shiftKey: extra.shiftKey ?? false,
});

describe('keys', () => {
  it.each([
    ['Ctrl+Z', press('KeyZ', { ctrlKey: true }), 'edit.undo', true],
    ['Cmd+Shift+Z', press('KeyZ', { metaKey: true, shiftKey: true }), 'edit.redo', true],
    ['Ctrl+Y', press('KeyY', { ctrlKey: true }), 'edit.redo', true],
    ['V by position on another layout', press('KeyV', { key: 'м' }), 'tool.select', false],
    ['typed letter without a code', press('', { key: 'N' }), 'create.sticky', false],
    ['Ctrl+= zooms the canvas, not the page', press('Equal', { ctrlKey: true }), 'view.zoomIn', true],
    ['numpad minus', press('NumpadSubtract'), 'view.zoomOut', true],
    ['numpad 0', press('Numpad0'), 'view.reset', true],
    ['Shift+S still picks shapes', press('KeyS', { shiftKey: true }), 'tool.shapes', false],
    ['Escape', press('Escape'), 'edit.escape', false],
  ])('%s', (_name, event, id, preventDefault) => {
    const { ctx } = context();
    expect(keyAction(event, ctx)).toMatchObject({ action: { id }, preventDefault });
  });

  it.each([
    ['Ctrl+V is no letter shortcut', press('KeyV', { ctrlKey: true })],
    ['digits of the pen labels are not bound', press('Digit1')],
    ['Delete with nothing selected', press('Delete')],
    ['Tab with nothing selected', press('Tab')],
  ])('%s', (_name, event) => {
    expect(keyAction(event, context().ctx)).toBeNull();
  });

  it('Tab and Enter act on exactly one selected node or sticky only', () => {
    const cases: [string[], Item[], boolean][] = [
      [['a'], [node('a')], true],
      [['s'], [{ ...node('s'), kind: 'sticky' }], true],
      [['a', 'b'], [node('a'), node('b')], false],
      [['i'], [{ ...node('i'), kind: 'image' }], false],
    ];
    for (const [selected, items, acts] of cases) {
      const { ctx, editor } = context(items);
      editor.getState().select(selected);
      expect(keyAction(press('Tab'), ctx)?.action.id ?? null).toBe(acts ? 'mindmap.child' : null);
      expect(keyAction(press('Enter'), ctx)?.action.id ?? null).toBe(acts ? 'mindmap.sibling' : null);
    }
  });
});

describe('actions', () => {
  it('N puts a sticky in the middle of the view and returns to select; B a frame at (100, 100)', () => {
    const { ctx, editor } = context();
    editor.getState().zoomBy(-1, 0, 0, true);
    editor.getState().setTool('hand');
    runAction('create.sticky', ctx, 'key');
    const { zoom, panX, panY, items, tool, selectedIds } = editor.getState();
    const sticky = items[0];
    expect(sticky).toMatchObject({ kind: 'sticky', w: 220, h: 220, text: '', bg: '#b289ef' });
    expect((sticky.x + 110) * zoom + panX).toBeCloseTo(500);
    expect((sticky.y + 110) * zoom + panY).toBeCloseTo(300);
    expect(tool).toBe('select');
    expect(selectedIds).toEqual([sticky.id]);
    runAction('create.board', ctx, 'key');
    expect(editor.getState().items[1]).toMatchObject({ kind: 'board', x: 100, y: 100, w: 600, h: 400, title: 'Board' });
  });

  it('Escape clears the selection, the panel, the export dialog and presentation mode', () => {
    const { ctx, editor } = context([node('a')]);
    editor.getState().select(['a']);
    editor.getState().togglePreviewMode();
    ctx.screen.getState().togglePanel('layers');
    ctx.screen.getState().openDialog('export');
    runAction('edit.escape', ctx, 'key');
    expect(editor.getState()).toMatchObject({ selectedIds: [], previewMode: false });
    expect(ctx.screen.getState()).toMatchObject({ panel: null, dialog: null });
  });

  it('entering presentation mode closes what it hides; leaving it keeps the menu', () => {
    const { ctx, editor } = context([node('a')]);
    editor.getState().select(['a']);
    const screen = ctx.screen.getState();
    screen.togglePanel('queue');
    screen.setMenuOpen(true);
    runAction('view.present', ctx, 'menu');
    expect(editor.getState()).toMatchObject({ previewMode: true, selectedIds: [] });
    expect(ctx.screen.getState()).toMatchObject({ panel: null, menuOpen: false });
    ctx.screen.getState().setMenuOpen(true);
    runAction('view.present', ctx, 'menu');
    expect(editor.getState().previewMode).toBe(false);
    expect(ctx.screen.getState().menuOpen).toBe(true);
  });

  it('the Shapes key starts with the rectangle; the dock keeps the last shape', () => {
    const { ctx, editor } = context();
    runAction('tool.shapes', ctx, 'dock');
    expect(editor.getState()).toMatchObject({ tool: 'draw', drawShape: 'rect' });
    editor.getState().setDrawShape('oval');
    runAction('tool.shapes', ctx, 'dock');
    expect(editor.getState().drawShape).toBe('oval');
    runAction('tool.shapes', ctx, 'key');
    expect(editor.getState().drawShape).toBe('rect');
  });

  it('zoom keys step about the window centre at once; the menu Delete is disabled with nothing selected', () => {
    const { ctx, editor } = context([node('a')]);
    runAction('view.zoomIn', ctx, 'key');
    const { zoom, targetZoom, panX } = editor.getState();
    expect(zoom).toBeCloseTo(1.15);
    expect(targetZoom).toBe(zoom);
    expect(500 - (500 - 0) * 1.15).toBeCloseTo(panX);
    expect(runAction('edit.delete', ctx, 'menu')).toBe(false);
    expect(editor.getState().items).toHaveLength(1);
  });

  it('the panel keys toggle one panel at a time', () => {
    const { ctx } = context();
    runAction('panel.queue', ctx, 'key');
    runAction('panel.layers', ctx, 'key');
    expect(ctx.screen.getState().panel).toBe('layers');
    runAction('panel.layers', ctx, 'key');
    expect(ctx.screen.getState().panel).toBeNull();
  });
});
