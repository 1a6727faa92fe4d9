// Every drawable connection and the connection being dragged, in one world-unit vector layer above
// the items. It reads only the fields it draws from, so pan and zoom never re-render it.

import { useMemo } from 'react';
import { useShallow } from 'zustand/react/shallow';
import { findItem } from '../../store/itemIndex';
import { useEditor } from '../canvasStore';
import { drawableConnections } from '../connectionVisibility';
import { ConnectionMarkers } from './ConnectionMarkers';
import { ConnectionPreview } from './ConnectionPreview';
import { ConnectionView } from './ConnectionView';
import './connections.css';

export function ConnectionLayer() {
  const { items, connections, selectedConnectionId, activeConnecting } = useEditor(
    useShallow((state) => ({
      items: state.items,
      connections: state.connections,
      selectedConnectionId: state.selectedConnectionId,
      activeConnecting: state.activeConnecting,
    })),
  );
  // Without connections there is nothing to look up, however often the items change (as in a drag).
  const drawable = useMemo(() => (connections.length === 0 ? [] : drawableConnections(items, connections)), [items, connections]);

  if (connections.length === 0 && !activeConnecting) return null;

  return (
    <svg className="connection-layer__drawing" width={1} height={1} overflow="visible">
      <ConnectionMarkers />
      {drawable.map((connection) => (
        <ConnectionView
          key={connection.id}
          connection={connection}
          from={findItem(items, connection.fromId)!}
          to={findItem(items, connection.toId)!}
          selected={connection.id === selectedConnectionId}
        />
      ))}
      {activeConnecting && <ConnectionPreview drag={activeConnecting} items={items} />}
    </svg>
  );
}
