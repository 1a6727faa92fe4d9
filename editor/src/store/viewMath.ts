// Arithmetic of the canvas view: screen = world × zoom + pan. Pure functions over the six view
// fields, shared by the store, the canvas and export.

import { gestureBox } from '../document/itemBounds';
import type { Item } from '../document/types';
import type { ViewFields } from './types';

export const MIN_ZOOM = 0.02;
export const MAX_ZOOM = 5;
const STEP_FACTOR = 1.15;

const clamp = (value: number, low: number, high: number) => Math.min(high, Math.max(low, value));

/** Zooms the target view about the screen point (cx, cy); the point's world position stays put. */
export function zoomStep(view: ViewFields, delta: number, cx: number, cy: number, immediate: boolean): ViewFields {
  const factor = immediate || Math.abs(delta) === 1 ? (delta < 0 ? STEP_FACTOR : 1 / STEP_FACTOR) : Math.exp(-clamp(delta, -50, 50) * 0.007);
  const targetZoom = clamp(view.targetZoom * factor, MIN_ZOOM, MAX_ZOOM);
  const ratio = targetZoom / view.targetZoom;
  const targetPanX = cx - (cx - view.targetPanX) * ratio;
  const targetPanY = cy - (cy - view.targetPanY) * ratio;
  const next = { ...view, targetZoom, targetPanX, targetPanY };
  return immediate ? { ...next, zoom: targetZoom, panX: targetPanX, panY: targetPanY } : next;
}

/** One frame of easing towards the target view; snaps exactly once close enough. */
export function easeStep(view: ViewFields, dt: number): ViewFields {
  const dz = view.targetZoom - view.zoom;
  const dx = view.targetPanX - view.panX;
  const dy = view.targetPanY - view.panY;
  if (Math.abs(dz) < 0.001 && Math.abs(dx) < 0.1 && Math.abs(dy) < 0.1) {
    return { ...view, zoom: view.targetZoom, panX: view.targetPanX, panY: view.targetPanY };
  }
  const k = 1 - Math.exp(-clamp(dt, 1, 64) * 0.036);
  return { ...view, zoom: view.zoom + dz * k, panX: view.panX + dx * k, panY: view.panY + dy * k };
}

/** Whether the easing loop still has work: the view differs from its target. */
export function isUnsettled(view: ViewFields): boolean {
  return (
    Math.abs(view.targetZoom - view.zoom) >= 0.0005 ||
    Math.abs(view.targetPanX - view.panX) >= 0.05 ||
    Math.abs(view.targetPanY - view.panY) >= 0.05 ||
    view.zoom !== view.targetZoom ||
    view.panX !== view.targetPanX ||
    view.panY !== view.targetPanY
  );
}

/** The view that fits every item (hidden ones too) into the window with 80 units of margin. */
export function fitView(items: Item[], window: { width: number; height: number } | null): ViewFields {
  if (items.length === 0) return { zoom: 1, panX: 0, panY: 0, targetZoom: 1, targetPanX: 0, targetPanY: 0 };
  const { width, height } = window ?? { width: 1200, height: 800 };
  let minX = Infinity;
  let minY = Infinity;
  let maxX = -Infinity;
  let maxY = -Infinity;
  for (const item of items) {
    const { w, h } = gestureBox(item);
    minX = Math.min(minX, item.x);
    minY = Math.min(minY, item.y);
    maxX = Math.max(maxX, item.x + w);
    maxY = Math.max(maxY, item.y + h);
  }
  const boxW = Math.max(100, maxX - minX + 160);
  const boxH = Math.max(100, maxY - minY + 160);
  const zoom = Math.max(0.1, Math.min(1, width / boxW, height / boxH));
  const panX = width / 2 - ((minX + maxX) / 2) * zoom;
  const panY = height / 2 - ((minY + maxY) / 2) * zoom;
  return { zoom, panX, panY, targetZoom: zoom, targetPanX: panX, targetPanY: panY };
}

/** Screen (client) coordinates to world coordinates under the given view. */
export function screenToWorld(view: Pick<ViewFields, 'zoom' | 'panX' | 'panY'>, sx: number, sy: number) {
  return { x: (sx - view.panX) / view.zoom, y: (sy - view.panY) / view.zoom };
}
