// Editing the anchors of free-standing arrows and lines. A drag calls these without commit on
// every frame and once with commit at release; that last call records the geometry from before
// the drag as one step.

import { arrowPath, linePath } from '../document/linePaths';
import type { ArrowCurveStyle, Item, Point } from '../document/types';
import type { Slice } from './context';
import { withItem } from './itemsSlice';
import type { ItemOperations } from './types';

type LineShapesSlice = Pick<ItemOperations, 'updateItemArrowPoints' | 'updateItemLinePoints' | 'setArrowCurveStyle'>;

function isEditable(item: Item | undefined, shape: 'arrow' | 'line'): item is Item {
  return item !== undefined && item.kind === 'shape' && item.shape === shape && !item.locked;
}

export function arrowGeometry(start: Point, end: Point, controls: Point[], style: ArrowCurveStyle): Partial<Item> {
  const { d, x, y, w, h } = arrowPath(start, controls, end, style);
  return { d, x, y, w, h, svgW: w, svgH: h, startPt: start, endPt: end, controlPoints: controls, arrowCurveStyle: style };
}

export const lineShapesSlice: Slice<LineShapesSlice> = ({ get, change, saves }) => {
  const findItem = (id: string) => get().items.find((item) => item.id === id);

  const apply = (id: string, geometry: Partial<Item>, commit: boolean) => {
    const items = withItem(get().items, id, (item) => ({ ...item, ...geometry }));
    if (!items) return;
    if (commit) {
      change({ items }, 'commit');
    } else {
      change({ items }, 'live');
      saves.schedule(get());
    }
  };

  return {
    updateItemArrowPoints(id, start, end, points, style, commit = false) {
      const item = findItem(id);
      if (!isEditable(item, 'arrow')) return;
      const chosen = style ?? item.arrowCurveStyle ?? 'rounded';
      apply(id, arrowGeometry(start, end, points, chosen), commit);
    },

    updateItemLinePoints(id, start, end, commit = false) {
      const item = findItem(id);
      if (!isEditable(item, 'line')) return;
      const { d, x, y, w, h } = linePath(start, end);
      apply(id, { d, x, y, w, h, svgW: w, svgH: h, startPt: start, endPt: end }, commit);
    },

    setArrowCurveStyle(id, style) {
      const item = findItem(id);
      if (!isEditable(item, 'arrow')) return;
      const start = item.startPt ?? { x: item.x, y: item.y };
      const end = item.endPt ?? { x: item.x + (item.w ?? 0), y: item.y + (item.h ?? 0) };
      const controls = item.controlPoints ?? [{ x: (start.x + end.x) / 2, y: (start.y + end.y) / 2 }];
      apply(id, arrowGeometry(start, end, controls, style), true);
    },
  };
};
