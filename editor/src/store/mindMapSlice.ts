// Growing mind maps from a card (a child to the right, a sibling below) and the tidy layout.

import { newItemId } from '../document/ids';
import { sizeOr } from '../document/itemBounds';
import { CREATED } from '../document/itemKinds';
import { ACCENT_COLOR, type AnchorSide, type Connection, type Item } from '../document/types';
import type { Slice } from './context';
import type { MindMapOperations } from './types';
import { isMindMapCard, layoutMindMaps } from '../mindmap/mindMapLayout';

const CHILD_GAP_X = 90;
const CHILD_GAP_Y = 24;
const SIBLING_GAP_Y = 28;
const STICKY_CHILD_BG = '#FFF7AE';

/** Width and height of a card for quick creation, and so of the cards made next to it. */
function quickSize(card: Item): { w: number; h: number } {
  return sizeOr(card, card.kind === 'sticky' ? CREATED.sticky : CREATED.node);
}

/** A new card next to `card`: same kind, size and colours. */
function cardLike(card: Item, title: string, x: number, y: number): Item {
  const { w, h } = quickSize(card);
  const sticky = card.kind === 'sticky';
  const bg = card.bg ?? (sticky ? STICKY_CHILD_BG : undefined);
  return {
    id: newItemId(),
    kind: sticky ? 'sticky' : 'node',
    x,
    y,
    w,
    h,
    title,
    text: '',
    color: card.color || ACCENT_COLOR,
    ...(bg === undefined ? {} : { bg }),
  };
}

/** The lowest bottom edge among the targets of connections from `parentId`, or null without any. */
function lowestChildBottom(items: Item[], connections: Connection[], parentId: string, fallbackH: number): number | null {
  const targets = new Set(connections.filter((c) => c.fromId === parentId).map((c) => c.toId));
  let lowest: number | null = null;
  for (const item of items) {
    if (!targets.has(item.id)) continue;
    const bottom = item.y + (item.h || fallbackH);
    lowest = lowest === null ? bottom : Math.max(lowest, bottom);
  }
  return lowest;
}

function link(fromId: string, toId: string, fromSide: AnchorSide, toSide: AnchorSide, color: string): Connection {
  return { id: newItemId(), fromId, toId, fromSide, toSide, color };
}

export const mindMapSlice: Slice<MindMapOperations> = ({ get, change }) => {
  const addCard = (card: Item, connection: Connection | null) => {
    const state = get();
    change(
      {
        items: [...state.items, card],
        connections: connection ? [...state.connections, connection] : state.connections,
        selectedIds: [card.id],
        selectedConnectionId: null,
      },
      'record',
    );
    return card.id;
  };

  return {
    addConnectedChildNode(id) {
      const { items, connections } = get();
      const card = items.find((item) => item.id === id);
      if (!card) return '';
      const { w, h } = quickSize(card);
      const bottom = lowestChildBottom(items, connections, id, h);
      const child = cardLike(card, 'Subtopic', card.x + w + CHILD_GAP_X, bottom === null ? card.y : bottom + CHILD_GAP_Y);
      return addCard(child, link(id, child.id, 'right', 'left', child.color!));
    },

    addConnectedSiblingNode(id) {
      const { items, connections } = get();
      const card = items.find((item) => item.id === id);
      if (!card) return '';
      const { h } = quickSize(card);
      const parentLink = connections.find((c) => c.toId === id);
      const siblingsBottom = parentLink ? lowestChildBottom(items, connections, parentLink.fromId, h) : null;
      const y = (siblingsBottom ?? card.y + h) + SIBLING_GAP_Y;
      const sibling = cardLike(card, 'New Idea', card.x, y);
      const connection = parentLink
        ? link(parentLink.fromId, sibling.id, parentLink.fromSide || 'right', parentLink.toSide || 'left', sibling.color!)
        : null;
      return addCard(sibling, connection);
    },

    autoLayoutMindMap() {
      const { items, connections, setItemsPositions } = get();
      // With every card locked nothing can move, so no step is made.
      if (!items.some((item) => isMindMapCard(item) && !item.locked)) return;
      const positions = layoutMindMaps(items, connections);
      if (!positions) return;
      setItemsPositions(positions, true);
    },
  };
};
