// The far-out stand-in for the item elements (see overviewRaster.ts). It is drawn only while the view
// is far enough out for it to be shown, at most once a frame, and again whenever the items or the
// theme change. The hidden item elements take no presses, so a press on the bitmap finds the item
// under the pointer itself and hands it to the same item gestures.

import { useContext, useLayoutEffect, useRef, type MouseEvent } from 'react';
import { itemAtPoint } from '../../document/itemBounds';
import type { EditorStore } from '../../store/types';
import { editorStore } from '../canvasStore';
import { ItemGesturesContext } from '../items/itemGestures';
import { drawOverview, overviewPlan, type OverviewPlan } from './overviewRaster';
import { safeZoom } from './safeView';
import { detailClasses } from './worldTransform';

const isFarOut = (state: EditorStore) => detailClasses(safeZoom(state.zoom)).includes('lod-tiny');

function bindOverview(canvas: HTMLCanvasElement, shown: { current: OverviewPlan | null }): () => void {
  let stale = true;
  let frame = 0;

  const draw = () => {
    frame = 0;
    const { items, theme } = editorStore.getState();
    const plan = overviewPlan(items, theme, window.devicePixelRatio);
    shown.current = plan;
    stale = false;
    if (!plan) {
      canvas.width = 0;
      canvas.height = 0;
      return;
    }
    if (canvas.width !== plan.width) canvas.width = plan.width;
    if (canvas.height !== plan.height) canvas.height = plan.height;
    Object.assign(canvas.style, { left: `${plan.extent.left}px`, top: `${plan.extent.top}px`, width: `${plan.extent.width}px`, height: `${plan.extent.height}px` });
    const context = canvas.getContext('2d');
    if (context) drawOverview(context, plan);
  };
  const request = () => {
    if (stale && frame === 0 && isFarOut(editorStore.getState())) frame = requestAnimationFrame(draw);
  };

  request();
  const unsubscribe = editorStore.subscribe((state, previous) => {
    if (state.items !== previous.items || state.theme !== previous.theme) stale = true;
    request();
  });
  return () => {
    unsubscribe();
    cancelAnimationFrame(frame);
  };
}

export function OverviewRaster() {
  const canvasRef = useRef<HTMLCanvasElement>(null);
  const shown = useRef<OverviewPlan | null>(null);
  const gestures = useContext(ItemGesturesContext);

  useLayoutEffect(() => bindOverview(canvasRef.current!, shown), []);

  const onMouseDown = (event: MouseEvent<HTMLCanvasElement>) => {
    const plan = shown.current;
    if (event.button !== 0 || !plan) return;
    const rect = event.currentTarget.getBoundingClientRect();
    if (rect.width === 0 || rect.height === 0) return;
    const x = plan.extent.left + ((event.clientX - rect.left) / rect.width) * plan.extent.width;
    const y = plan.extent.top + ((event.clientY - rect.top) / rect.height) * plan.extent.height;
    const item = itemAtPoint(editorStore.getState().items, { x, y });
    if (!item) return;
    // The item takes the press; the canvas behind it must not start a marquee as well.
    event.stopPropagation();
    gestures.pressItem(event, item);
  };

  return <canvas ref={canvasRef} id="overview-raster" className="overview-raster" aria-hidden="true" width={0} height={0} onMouseDown={onMouseDown} />;
}
