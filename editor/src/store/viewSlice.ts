// Pan and zoom. These change only the view fields: nothing is recorded or saved; the view reaches
// the active board's record with the next save.

import type { Slice } from './context';
import type { ViewFields, ViewOperations } from './types';
import { easeStep, fitView, zoomStep } from './viewMath';

export function viewOf(state: ViewFields): ViewFields {
  const { zoom, panX, panY, targetZoom, targetPanX, targetPanY } = state;
  return { zoom, panX, panY, targetZoom, targetPanX, targetPanY };
}

export const viewSlice: Slice<ViewOperations> = ({ get, change, env }) => ({
  zoomBy(delta, cx, cy, immediate = false) {
    change(zoomStep(viewOf(get()), delta, cx, cy, immediate), 'none');
  },
  panBy(dx, dy) {
    const state = get();
    change(
      {
        panX: state.panX + dx,
        panY: state.panY + dy,
        targetPanX: state.targetPanX + dx,
        targetPanY: state.targetPanY + dy,
      },
      'none',
    );
  },
  setPanTarget(x, y) {
    change({ targetPanX: x, targetPanY: y }, 'none');
  },
  tick(dt = 16) {
    const before = viewOf(get());
    const after = easeStep(before, dt);
    const moved = (Object.keys(after) as (keyof ViewFields)[]).some((key) => after[key] !== before[key]);
    if (moved) change(after, 'none');
  },
  resetView() {
    change(fitView(get().items, env.windowSize()), 'none');
  },
});
