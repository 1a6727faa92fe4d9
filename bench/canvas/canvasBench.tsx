// Canvas benchmark page. ?n=<items>&mode=real renders the editor's canvas with a mixed board;
// mode=chrome renders the whole editor (dock, bars, the mascot following the pointer, the layers
// panel open); mode=bare renders plain positioned boxes in one transformed layer, without culling:
// the floor to compare with. The page exposes window.canvasBench for the driver script (run.mjs).

import { flushSync } from 'react-dom';
import { createRoot, type Root } from 'react-dom/client';
import { screenStore } from '../../editor/src/actions/screen';
import { App } from '../../editor/src/App';
import { CanvasRoot } from '../../editor/src/canvas/CanvasRoot';
import '../../editor/src/styles.css';
import { useEditorStore } from '../../editor/src/store/store';
import { boardBounds, mixedBoard } from './boardFixture.mjs';
import { frameIntervals } from './frames';

interface ViewDriver {
  /** Moves the view by a screen offset. */
  pan(dx: number, dy: number): void;
  /** Multiplies the zoom by `factor` about a screen point. */
  zoom(factor: number, cx: number, cy: number): void;
  /** Centres the board at this zoom, at once. */
  show(zoom: number): void;
  /** True once nothing is left to mount or draw after a change of view. */
  idle(): boolean;
}

export type Where = '100%' | '10%' | 'fit';

declare global {
  interface Window {
    canvasBench: {
      firstRenderMs: number;
      zoom(): number;
      idle(): boolean;
      domNodes(): number;
      measure(kind: 'pan' | 'zoom', frames: number): Promise<number[]>;
      show(where: Where): void;
      /** Shows the canvas alone or inside the whole editor (pages of mode real or chrome); resolves once painted. */
      mountChrome(on: boolean): Promise<void>;
    };
  }
}

const params = new URLSearchParams(location.search);
const count = Number(params.get('n') ?? 1000);
const mode = params.get('mode') === 'bare' ? 'bare' : params.get('mode') === 'chrome' ? 'chrome' : 'real';
/** Whether the whole editor is mounted around the canvas now. */
let withChrome = mode === 'chrome';
const items = mixedBoard(count);
const bounds = boardBounds(items);
const centre = { x: (bounds.minX + bounds.maxX) / 2, y: (bounds.minY + bounds.maxY) / 2 };
const host = document.getElementById('root')!;

function afterNextPaint(): Promise<void> {
  return new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
}

function fitZoom(): number {
  return Math.min(innerWidth / (bounds.maxX - bounds.minX + 160), innerHeight / (bounds.maxY - bounds.minY + 160));
}

/** The view that puts the board's centre in the middle of the window at `zoom`. */
function centredView(zoom: number) {
  return { zoom, panX: innerWidth / 2 - centre.x * zoom, panY: innerHeight / 2 - centre.y * zoom };
}

let root: Root | null = null;
const mountEditor = () => {
  const editor = (root ??= createRoot(host));
  flushSync(() => editor.render(withChrome ? <App /> : <CanvasRoot />));
};

function realCanvas(): ViewDriver {
  const store = useEditorStore;
  const show = (zoom: number) => {
    const view = centredView(zoom);
    store.setState({ ...view, targetZoom: view.zoom, targetPanX: view.panX, targetPanY: view.panY });
  };
  // The board opens as an opened board file does; its save, mirror included, follows the first picture.
  store.getState().openPortableBoard({ title: 'Benchmark', items, connections: [], theme: 'dark' });
  // The first picture shows the board's middle, as a reopened board shows wherever it was left.
  show(1);
  mountEditor();
  flushSync(() => screenStore.getState().togglePanel('layers'));
  return {
    pan: (dx, dy) => store.getState().panBy(dx, dy),
    // A wheel-like step: the target moves and the easing loop follows, as with a real wheel.
    zoom: (factor, cx, cy) => store.getState().zoomBy(-Math.log(factor) / 0.007, cx, cy),
    show,
    idle: () => !document.querySelector('[data-mounting], [data-drawing]'),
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
  let view = centredView(1);
  const write = () => (layer.style.transform = `translate3d(${view.panX}px, ${view.panY}px, 0) scale(${view.zoom})`);
  write();
  return {
    pan(dx, dy) {
      view = { ...view, panX: view.panX + dx, panY: view.panY + dy };
      write();
    },
    zoom(factor, cx, cy) {
      view = { zoom: view.zoom * factor, panX: cx - (cx - view.panX) * factor, panY: cy - (cy - view.panY) * factor };
      write();
    },
    show(zoom) {
      view = centredView(zoom);
      write();
    },
    idle: () => true,
  };
}

/** Screen radius of the panned circle, in px. */
const PAN_RADIUS = 300;

async function start() {
  const started = performance.now();
  const driver = mode === 'bare' ? bareBoxes() : realCanvas();
  await afterNextPaint();
  const firstRenderMs = performance.now() - started;
  window.canvasBench = {
    firstRenderMs,
    zoom: () => (mode === 'bare' ? Number.NaN : useEditorStore.getState().zoom),
    idle: () => driver.idle(),
    domNodes: () => document.getElementsByTagName('*').length,
    show: (where) => driver.show(where === '100%' ? 1 : where === '10%' ? 0.1 : fitZoom()),
    mountChrome(on) {
      withChrome = on;
      mountEditor();
      return afterNextPaint();
    },
    measure(kind, frames) {
      const cx = innerWidth / 2;
      const cy = innerHeight / 2;
      // The pointer circles the window meanwhile, so the mascot's eyes follow it on every frame.
      const movePointer = (f: number) =>
        withChrome &&
        window.dispatchEvent(new PointerEvent('pointermove', { clientX: cx + Math.cos(f / 8) * 300, clientY: cy + Math.sin(f / 8) * 200 }));
      if (kind === 'pan') {
        // Once round a circle: each frame moves the view along its tangent.
        const step = (2 * Math.PI) / frames;
        return frameIntervals(frames, (f) => {
          movePointer(f);
          driver.pan(-PAN_RADIUS * Math.sin(f * step) * step, PAN_RADIUS * Math.cos(f * step) * step);
        });
      }
      // z → 2z over the first half, back to z over the second.
      const factor = 2 ** (2 / frames);
      return frameIntervals(frames, (f) => {
        movePointer(f);
        driver.zoom(f < frames / 2 ? factor : 1 / factor, cx, cy);
      });
    },
  };
}

void start();
