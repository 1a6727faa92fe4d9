// Building a whole mind map from a nested description sent by an agent. Cards first land on a
// simple grid (310 across per level, 210 down per sibling) and the tidy layout then arranges
// every mind map of the board.

import { newItemId } from '../document/ids';
import { isRecord } from '../document/boards';
import { CREATED } from '../document/itemKinds';
import type { Item, Point } from '../document/types';
import type { EditorStore } from '../store/types';

export interface MindMapDescription {
  id?: string;
  title?: string;
  text?: string;
  color?: string;
  children?: MindMapDescription[];
}

export const BRANCH_PALETTE = ['#b289ef', '#06b6d4', '#22c55e', '#f97316', '#ec4899'];
const LEVEL_STEP = 310;
const SIBLING_STEP = 210;

type TreeStore = Pick<EditorStore, 'addItem' | 'addConnection' | 'autoLayoutMindMap'>;

function text(value: unknown, fallback: string): string {
  return typeof value === 'string' && value.length > 0 ? value : fallback;
}

function childrenOf(description: MindMapDescription): MindMapDescription[] {
  return Array.isArray(description.children) ? description.children.filter(isRecord) : [];
}

interface Pending {
  description: MindMapDescription;
  depth: number;
  y: number;
  parent: Item | null;
}

/**
 * Adds the tree with its root at `origin` (rounded), parents before children, children in order,
 * then lays out the board. Returns the root's id. Works without recursion, so an arbitrarily deep
 * description cannot exhaust the call stack.
 */
export function buildMindMap(store: TreeStore, root: MindMapDescription, origin: Point): string {
  const rootX = Math.round(origin.x);
  const stack: Pending[] = [{ description: root, depth: 0, y: Math.round(origin.y), parent: null }];
  let rootId = '';
  while (stack.length > 0) {
    const { description, depth, y, parent } = stack.pop()!;
    const color = text(description.color, BRANCH_PALETTE[depth % BRANCH_PALETTE.length]);
    const node: Item = {
      id: text(description.id, '') || newItemId(),
      kind: 'node',
      x: rootX + LEVEL_STEP * depth,
      y,
      ...CREATED.mindMapCard,
      title: text(description.title, 'Topic'),
      text: typeof description.text === 'string' ? description.text : '',
      color,
    };
    store.addItem(node);
    if (parent) {
      store.addConnection({ id: newItemId(), fromId: parent.id, toId: node.id, fromSide: 'right', toSide: 'left', color });
    } else {
      rootId = node.id;
    }
    const children = childrenOf(description);
    // Pushed in reverse so that the first child is built first.
    for (let j = children.length - 1; j >= 0; j--) {
      stack.push({ description: children[j], depth: depth + 1, y: y + SIBLING_STEP * j, parent: node });
    }
  }
  store.autoLayoutMindMap();
  return rootId;
}
