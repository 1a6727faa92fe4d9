// The curve shown while a connection is dragged out of a card: from the handle it started at to the
// card it would connect to, or to the pointer when no card is under it.

import { anchorPoint, connectionCurve, fixedSide, type Anchor, type ConnectionCurve } from '../../document/connectionGeometry';
import type { Item, Point } from '../../document/types';
import { findItem } from '../../store/itemIndex';
import type { ActiveConnecting } from '../../store/types';

export interface DragPreview {
  curve: ConnectionCurve;
  end: Point;
}

export function dragPreview(drag: ActiveConnecting, items: readonly Item[]): DragPreview {
  const source: Anchor = { x: drag.startX, y: drag.startY, side: fixedSide(drag.fromSide) };
  const target = drag.targetId ? findItem(items, drag.targetId) : undefined;
  const end: Anchor = target
    ? anchorPoint(target, drag.targetSide ?? 'auto', findItem(items, drag.fromId))
    : // A free end faces back towards the source so the curve bends away from the card it left.
      { x: drag.currentX, y: drag.currentY, side: source.side === 'right' ? 'left' : 'right' };
  return { curve: connectionCurve(source, end), end: { x: end.x, y: end.y } };
}
