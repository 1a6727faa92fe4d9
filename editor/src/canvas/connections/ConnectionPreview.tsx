// The dashed curve and end dot shown while a connection is dragged out of a card.

import type { Item } from '../../document/types';
import type { ActiveConnecting } from '../../store/types';
import { dragPreview } from './dragPreview';

export function ConnectionPreview({ drag, items }: { drag: ActiveConnecting; items: readonly Item[] }) {
  const { curve, end } = dragPreview(drag, items);
  return (
    <g className="connection-preview">
      <path className="connection-preview__line" d={curve.d} />
      <circle className="connection-preview__end" cx={end.x} cy={end.y} r={5} />
    </g>
  );
}
