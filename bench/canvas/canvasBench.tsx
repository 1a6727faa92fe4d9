// Canvas benchmark page. ?n=<items>&mode=real renders the editor's canvas with a mixed board;
// mode=chrome renders the whole editor (dock, bars, the mascot following the pointer, the layers
// panel open); mode=bare renders plain positioned boxes in one transformed layer, the floor to
// compare with.
// The page exposes window.canvasBench for the driver script (run.mjs).

import { flushSync } from 'react-dom';
import { createRoot } from 'react-dom/client';
import { screenStore } from '../../editor/src/actions/screen';
import { App } from '../../editor/src/App';
import { CanvasRoot } from '../../editor/src/canvas/CanvasRoot';
import '../../editor/src/styles.css';
import { useEditorStore } from '../../editor/src/store/store';
import { boardBounds, mixedBoard } from './boardFixture';

interface ViewDriver {
  /** Moves the view by a screen offset. */
  pan(dx: number, dy: number): void;
  /** Zooms about a screen point by a wheel-like delta. */
  zoom(delta: number, cx: number, cy: number): void;
  /** Shows every item (true) or returns to 100 % at the board's top-left (false). */
  fit(all: boolean): void;
}

declare global {
  interface Window {
    canvasBench: {
      firstRenderMs: number;
      zoom(): number;
      measure(kind: 'pan' | 'zoom', frames: number): Promise<number[]>;
      fit(all: boolean): void;
    };
  }
}

const params = new URLSearchParams(location.search);
const count = Number(params.get('n') ?? 1000);
const mode = params.get('mode') === 'bare' ? 'bare' : params.get('mode') === 'chrome' ? 'chrome' : 'real';
const items = mixedBoard(count);
const bounds = boardBounds(items);
const host = document.getElementById('root')!;

function afterNextPaint(): Promise<void> {
  return new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
}

function fitZoom(): number {
  return Math.min(innerWidth / (bounds.maxX - bounds.minX + 160), innerHeight / (bounds.maxY - bounds.minY + 160));
}

function realCanvas(withChrome: boolean): ViewDriver {
  const store = useEditorStore;
  store.getState().openPortableBoard({ items, connections: [], title: 'Benchmark', theme: 'dark' });
  flushSync(() => createRoot(host).render(withChrome ? <App /> : <CanvasRoot />));
  if (withChrome) flushSync(() => screenStore.getState().togglePanel('layers'));
  return {
    pan: (dx, dy) => store.getState().panBy(dx, dy),
    zoom: (delta, cx, cy) => store.getState().zoomBy(delta, cx, cy),
    fit(all) {
      const state = store.getState();
      state.resetView();
      // Fitting stops at 10 %; immediate steps go the rest of the way until every item is in view.
      while (all && store.getState().zoom > fitZoom()) store.getState().zoomBy(1, innerWidth / 2, innerHeight / 2, true);
      if (!all) {
        while (store.getState().zoom < 0.999) store.getState().zoomBy(-1, innerWidth / 2, innerHeight / 2, true);
        const { panX, panY, zoom } = store.getState();
        store.getState().panBy(-(bounds.minX * zoom + panX) + 40, -(bounds.minY * zoom + panY) + 40);
      }
    },
  };
}

function bareBoxes(): ViewDriver {
  const layer = document.createElement('div');
  layer.style.cssText = 'position:absolute;left:0;top:0;transform-origin:0 0;will-change:transform';
  for (const item of items) {
    const box = document.createElement('div');
    box.style.cssText = `position:absolute;left:${item.x}px;top:${item.y}px;width:${item.w ?? 200}px;height:${item.h ?? 150}px;background:#b289ef;border-radius:12px`;
    layer.append(box);
  }
  document.body.style.background = '#09090b';
  host.append(layer);
  let view = { zoom: 1, panX: 0, panY: 0 };
  const write = () => (layer.style.transform = `translate3d(${view.panX}px, ${view.panY}px, 0) scale(${view.zoom})`);
  write();
  return {
    pan(dx, dy) {
      view = { ...view, panX: view.panX + dx, panY: view.panY + dy };
      write();
    },
    zoom(delta, cx, cy) {
      const zoom = view.zoom * Math.exp(-delta * 0.007);
      const ratio = zoom / view.zoom;
      view = { zoom, panX: cx - (cx - view.panX) * ratio, panY: cy - (cy - view.panY) * ratio };
      write();
    },
    fit(all) {
      const zoom = all ? fitZoom() : 1;
      view = { zoom, panX: all ? (innerWidth - (bounds.maxX + bounds.minX) * zoom) / 2 : 40 - bounds.minX, panY: all ? (innerHeight - (bounds.maxY + bounds.minY) * zoom) / 2 : 40 - bounds.minY };
      write();
    },
  };
}

/** Frame intervals (ms) over `frames` animation frames, calling `step` once per frame. */
function frameIntervals(frames: number, step: (frame: number) => void): Promise<number[]> {
  return new Promise((resolve) => {
    const intervals: number[] = [];
    let previous = 0;
    let frame = 0;
    const onFrame = (time: number) => {
      if (previous !== 0) intervals.push(time - previous);
      previous = time;
      if (frame === frames) return resolve(intervals);
      step(frame++);
      requestAnimationFrame(onFrame);
    };
    requestAnimationFrame(onFrame);
  });
}

async function start() {
  const started = performance.now();
  const driver = mode === 'bare' ? bareBoxes() : realCanvas(mode === 'chrome');
  await afterNextPaint();
  const firstRenderMs = performance.now() - started;
  window.canvasBench = {
    firstRenderMs,
    zoom: () => (mode === 'bare' ? Number.NaN : useEditorStore.getState().zoom),
    fit: (all) => driver.fit(all),
    measure(kind, frames) {
      const cx = innerWidth / 2;
      const cy = innerHeight / 2;
      // The pointer circles the window meanwhile, so the mascot's eyes follow it on every frame.
      const movePointer = (f: number) =>
        mode === 'chrome' &&
        window.dispatchEvent(new PointerEvent('pointermove', { clientX: cx + Math.cos(f / 8) * 300, clientY: cy + Math.sin(f / 8) * 200 }));
      // Back and forth, so the same region stays in view for the whole run.
      if (kind === 'pan')
        return frameIntervals(frames, (f) => {
          movePointer(f);
          driver.pan(Math.floor(f / 30) % 2 ? -9 : 9, Math.floor(f / 30) % 2 ? -4 : 4);
        });
      return frameIntervals(frames, (f) => {
        movePointer(f);
        driver.zoom(Math.floor(f / 30) % 2 ? 6 : -6, cx, cy);
      });
    },
  };
}

void start();
