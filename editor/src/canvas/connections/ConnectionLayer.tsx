// The drawable connections near the view and the connection being dragged, in one world-unit vector
// layer above the items. It reads only the fields it draws from and the area the canvas keeps drawn,
// which changes only when a pan has used up half of the margin around the window, so pan and zoom
// re-render it rarely, and a board's off-screen connections cost nothing per frame.

import { useContext, useMemo, useSyncExternalStore } from 'react';
import { useShallow } from 'zustand/react/shallow';
import { findItem } from '../../store/itemIndex';
import type { Connection } from '../../document/types';
import { useEditor } from '../canvasStore';
import { connectionsNear, drawableConnections } from '../connectionVisibility';
import { placedItem, useLivePositions, type LivePositions } from '../gestures/liveMove';
import { VirtualMountContext } from '../items/mountContext';
import { ConnectionMarkers } from './ConnectionMarkers';
import { ConnectionPreview } from './ConnectionPreview';
import { ConnectionView } from './ConnectionView';
import './connections.css';

/** `near` and, after it, the drawable connections that touch a moved item. */
function withMoved(near: readonly Connection[], drawable: readonly Connection[], live: LivePositions): readonly Connection[] {
  const listed = new Set(near);
  const added = drawable.filter((connection) => !listed.has(connection) && (live.has(connection.fromId) || live.has(connection.toId)));
  return added.length === 0 ? near : [...near, ...added];
}

const subscribeNowhere = () => () => {};
const everywhere = () => null;

export function ConnectionLayer() {
  const { items, connections, selectedConnectionId, activeConnecting } = useEditor(
    useShallow((state) => ({
      items: state.items,
      connections: state.connections,
      selectedConnectionId: state.selectedConnectionId,
      activeConnecting: state.activeConnecting,
    })),
  );
  const mount = useContext(VirtualMountContext);
  const reach = useSyncExternalStore(mount?.subscribeReach ?? subscribeNowhere, mount?.getReach ?? everywhere);
  // Without connections there is nothing to look up, however often the items change (as in a drag).
  const drawable = useMemo(() => (connections.length === 0 ? [] : drawableConnections(items, connections)), [items, connections]);
  // The selected connection stays drawn wherever it is, as its label may be being edited.
  const near = useMemo(
    () => (reach ? connectionsNear(items, drawable, reach, selectedConnectionId) : drawable),
    [items, drawable, reach, selectedConnectionId],
  );

  // A running move draws the connections of the moved items where they are shown, wherever that is.
  const live = useLivePositions();
  const shown = useMemo(() => (live ? withMoved(near, drawable, live) : near), [near, drawable, live]);

  if (connections.length === 0 && !activeConnecting) return null;

  return (
    <svg className="connection-layer__drawing" width={1} height={1} overflow="visible">
      <ConnectionMarkers />
      {shown.map((connection) => (
        <ConnectionView
          key={connection.id}
          connection={connection}
          from={placedItem(findItem(items, connection.fromId)!, live)}
          to={placedItem(findItem(items, connection.toId)!, live)}
          selected={connection.id === selectedConnectionId}
        />
      ))}
      {activeConnecting && <ConnectionPreview drag={activeConnecting} items={items} />}
    </svg>
  );
}
