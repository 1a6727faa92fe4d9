// One connection: the curve between its items' anchors, a wide invisible copy that takes clicks, the
// glow under a selected line, and the label pill at the curve's middle.

import { memo, useState } from 'react';
import { anchorPoint, connectionCurve } from '../../document/connectionGeometry';
import { ACCENT_COLOR, type Connection, type Item } from '../../document/types';
import { ConnectionLabel } from './ConnectionLabel';
import { pressConnection } from './pressConnection';

export interface ConnectionViewProps {
  connection: Connection;
  from: Item;
  to: Item;
  selected: boolean;
}

export const ConnectionView = memo(function ConnectionView({ connection, from, to, selected }: ConnectionViewProps) {
  const [hovered, setHovered] = useState(false);
  // Automatic sides are decided afresh from the items' current centres on every render.
  const curve = connectionCurve(anchorPoint(from, connection.fromSide, to), anchorPoint(to, connection.toSide, from));

  return (
    <g
      className={`connection${selected ? ' is-selected' : ''}`}
      data-connection-id={connection.id}
      onMouseEnter={() => setHovered(true)}
      onMouseLeave={() => setHovered(false)}
    >
      {selected && <path className="connection__glow" d={curve.d} />}
      <path
        className="connection__line"
        d={curve.d}
        style={selected ? undefined : { stroke: connection.color || ACCENT_COLOR }}
        markerEnd={selected ? 'url(#conn-arrow-selected)' : 'url(#conn-arrow)'}
      />
      <path className="connection__hit" d={curve.d} onMouseDown={(event) => pressConnection(event, connection.id)} />
      <ConnectionLabel id={connection.id} label={connection.label ?? ''} at={curve.mid} selected={selected} hovered={hovered} />
    </g>
  );
});
