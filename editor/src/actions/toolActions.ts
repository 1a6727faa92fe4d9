// The tools of the dock, and the creation actions that return to the select tool.

import { newCentralTopicNode, newStickyNote } from '../document/templates';
import type { Item } from '../document/types';
import type { Tool } from '../store/types';
import { viewCentre } from './context';
import { letter } from './keys';
import type { ActionContext, EditorAction } from './types';

function toolAction(id: string, label: string, key: string, tool: Tool): EditorAction {
  return {
    id,
    label,
    tooltip: `${label} (${key.toUpperCase()})`,
    keys: [letter(key)],
    active: (ctx) => ctx.editor.getState().tool === tool,
    run: (ctx) => ctx.editor.getState().setTool(tool),
  };
}

function create(ctx: ActionContext, item: Item): void {
  const editor = ctx.editor.getState();
  editor.addItem(item);
  editor.setTool('select');
}

const isOneCard = (ctx: ActionContext) => {
  const { selectedIds, items } = ctx.editor.getState();
  if (selectedIds.length !== 1) return false;
  const kind = items.find((item) => item.id === selectedIds[0])?.kind;
  return kind === 'node' || kind === 'sticky';
};

export const toolActions: EditorAction[] = [
  toolAction('tool.select', 'Select', 'v', 'select'),
  toolAction('tool.hand', 'Pan', 'h', 'hand'),
  toolAction('tool.eraser', 'Eraser', 'x', 'eraser'),
  {
    id: 'tool.pen',
    label: 'Pen',
    tooltip: 'Pen (D)',
    keys: [letter('d')],
    active: (ctx) => ctx.editor.getState().tool === 'draw' && ctx.editor.getState().drawShape === 'pen',
    run: (ctx) => ctx.editor.getState().setTool('draw'),
  },
  {
    id: 'tool.shapes',
    label: 'Shapes',
    tooltip: 'Shapes (S)',
    keys: [letter('s')],
    active: (ctx) => ctx.editor.getState().tool === 'draw' && ctx.editor.getState().drawShape !== 'pen',
    // The dock keeps the last shape chosen; the key always starts with the rectangle.
    run: (ctx, source) => {
      const { drawShape, setDrawShape } = ctx.editor.getState();
      setDrawShape(source === 'key' || drawShape === 'pen' ? 'rect' : drawShape);
    },
  },
  {
    id: 'create.sticky',
    label: 'Sticky note',
    tooltip: 'Sticky note (N)',
    keys: [letter('n')],
    run: (ctx) => create(ctx, newStickyNote(viewCentre(ctx))),
  },
  {
    id: 'create.node',
    label: 'Mind Map',
    tooltip: 'Mind Map Node (M)',
    keys: [letter('m')],
    run: (ctx) => create(ctx, newCentralTopicNode(viewCentre(ctx))),
  },
  toolAction('tool.text', 'Text', 't', 'text'),
  {
    id: 'create.board',
    label: 'Board',
    keys: [letter('b')],
    run: (ctx) => {
      ctx.editor.getState().addBoardContainer();
    },
  },
  {
    id: 'mindmap.child',
    label: 'Add child node',
    keys: [{ codes: ['Tab'], keys: ['tab'], mod: 'none', preventDefault: true }],
    enabled: isOneCard,
    run: (ctx) => {
      const { selectedIds, addConnectedChildNode } = ctx.editor.getState();
      addConnectedChildNode(selectedIds[0]);
    },
  },
  {
    id: 'mindmap.sibling',
    label: 'Add sibling node',
    keys: [{ codes: ['Enter', 'NumpadEnter'], keys: ['enter'], mod: 'none', preventDefault: true }],
    enabled: isOneCard,
    run: (ctx) => {
      const { selectedIds, addConnectedSiblingNode } = ctx.editor.getState();
      addConnectedSiblingNode(selectedIds[0]);
    },
  },
];
