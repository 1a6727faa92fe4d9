// Connections between items, and dragging a new one out of a card.

import { newItemId } from '../document/ids';
import { newIdeaNode } from '../document/templates';
import { ACCENT_COLOR, type Connection } from '../document/types';
import type { Slice } from './context';
import type { ConnectionOperations } from './types';

/** At most one connection joins two items, whichever its direction. */
export function joinsSamePair(a: Pick<Connection, 'fromId' | 'toId'>, b: Pick<Connection, 'fromId' | 'toId'>): boolean {
  return (a.fromId === b.fromId && a.toId === b.toId) || (a.fromId === b.toId && a.toId === b.fromId);
}

export const connectionsSlice: Slice<ConnectionOperations> = ({ get, change }) => {
  const sourceColor = (id: string) => get().items.find((item) => item.id === id)?.color || ACCENT_COLOR;

  return {
    addConnection(conn) {
      const { connections } = get();
      if (connections.some((existing) => joinsSamePair(existing, conn))) return;
      change({ connections: [...connections, conn], selectedConnectionId: conn.id }, 'record');
    },

    removeConnection(id) {
      const { connections, selectedConnectionId } = get();
      if (!connections.some((c) => c.id === id)) return;
      change(
        {
          connections: connections.filter((c) => c.id !== id),
          selectedConnectionId: selectedConnectionId === id ? null : selectedConnectionId,
        },
        'record',
      );
    },

    updateConnectionLabel(id, label) {
      const { connections } = get();
      if (!connections.some((c) => c.id === id)) return;
      change({ connections: connections.map((c) => (c.id === id ? { ...c, label } : c)) }, 'save');
    },

    startConnecting(fromId, fromSide, x, y) {
      change(
        {
          activeConnecting: {
            fromId,
            fromSide,
            startX: x,
            startY: y,
            currentX: x,
            currentY: y,
            targetId: null,
            targetSide: null,
          },
        },
        'none',
      );
    },

    updateConnecting(x, y, targetId = null, targetSide = null) {
      const drag = get().activeConnecting;
      if (!drag) return;
      change({ activeConnecting: { ...drag, currentX: x, currentY: y, targetId, targetSide } }, 'none');
    },

    cancelConnecting() {
      change({ activeConnecting: null }, 'none');
    },

    finishConnecting(targetId = null, targetSide = null) {
      const drag = get().activeConnecting;
      if (!drag) return;
      const target = targetId ?? drag.targetId;
      if (target && target !== drag.fromId) {
        get().addConnection({
          id: newItemId(),
          fromId: drag.fromId,
          fromSide: drag.fromSide,
          toId: target,
          toSide: targetSide ?? drag.targetSide ?? 'auto',
          color: sourceColor(drag.fromId),
        });
      }
      change({ activeConnecting: null }, 'none');
    },

    finishConnectingWithNewNode(x, y) {
      const state = get();
      const drag = state.activeConnecting;
      if (!drag) return '';
      const color = sourceColor(drag.fromId);
      const node = newIdeaNode({ x, y }, color);
      const connection: Connection = {
        id: newItemId(),
        fromId: drag.fromId,
        fromSide: drag.fromSide,
        toId: node.id,
        toSide: 'auto',
        color,
      };
      change(
        {
          items: [...state.items, node],
          connections: [...state.connections, connection],
          selectedIds: [node.id],
          selectedConnectionId: null,
          activeConnecting: null,
        },
        'record',
      );
      return node.id;
    },
  };
};
