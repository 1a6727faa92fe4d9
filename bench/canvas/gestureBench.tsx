// Gesture benchmark page: the editor's canvas with its selection overlay, marquee and drawing
// overlay on a mixed board of ?n=<items>. Each measurement drives a real gesture through window
// mouse events once per animation frame and returns the frame intervals; a pan of the same board
// in the same page is the reference. The page exposes window.gestureBench for gestures.mjs.

import { flushSync } from 'react-dom';
import { createRoot } from 'react-dom/client';
import { CanvasRoot } from '../../editor/src/canvas/CanvasRoot';
import { DrawingOverlay } from '../../editor/src/canvas/drawing/DrawingOverlay';
import { startMarquee } from '../../editor/src/canvas/selection/marquee';
import { MarqueeRect } from '../../editor/src/canvas/selection/MarqueeRect';
import { SelectionOverlay } from '../../editor/src/canvas/selection/SelectionOverlay';
import { startMove } from '../../editor/src/canvas/selection/transformGestures';
import { visibleSelection } from '../../editor/src/canvas/selection/selectionGeometry';
import '../../editor/src/styles.css';
import { useEditorStore as store } from '../../editor/src/store/store';
import { mixedBoard } from './boardFixture.mjs';
import { frameIntervals } from './frames';

type Scenario = 'pan' | 'drag' | 'click' | 'marquee' | 'stroke';

declare global {
  interface Window {
    gestureBench: {
      ready: boolean;
      /** Frame intervals (ms) over `frames` frames of the scenario. */
      measure(scenario: Scenario, frames: number): Promise<number[]>;
      fit(all: boolean): void;
      zoom(): number;
      /** Frames of a drag from its press to its first moved frame (the press's and the still ones). */
      pressFrames: number;
    };
  }
}

const query = new URLSearchParams(location.search);
const count = Number(query.get('n') ?? 10000);
/** Still frames between a press and its first move past the drag threshold, or its release. */
const stillFrames = Number(query.get('still') ?? 5);
store.getState().openPortableBoard({ items: mixedBoard(count), connections: [], title: 'Benchmark', theme: 'dark' });
flushSync(() =>
  createRoot(document.getElementById('root')!).render(
    <CanvasRoot
      selectionOverlay={<SelectionOverlay />}
      drawingOverlay={
        <>
          <DrawingOverlay />
          <MarqueeRect />
        </>
      }
    />,
  ),
);

/** Resolves once no item waits to mount or unmount and no overview tile waits to be drawn. */
async function settled(): Promise<void> {
  const frame = () => new Promise((done) => requestAnimationFrame(done));
  do await frame();
  while (document.querySelector('[data-mounting], [data-drawing]'));
}

const mouse = (type: string, x: number, y: number, target: EventTarget = window) =>
  target.dispatchEvent(new MouseEvent(type, { clientX: x, clientY: y, button: 0, buttons: type === 'mouseup' ? 0 : 1, bubbles: true }));

/**
 * A pixel that changes every frame it is called in. A frame that changes nothing on screen is not
 * drawn, and with the frame-rate limit off the engine waits out its deadline instead: a still frame
 * would count as 16.7 ms of idle time, not as the work done in it.
 */
function heartbeat(): { beat(): void; stop(): void } {
  const pixel = document.createElement('div');
  pixel.style.cssText = 'position:fixed;left:0;top:0;width:1px;height:1px;background:#808080';
  document.body.appendChild(pixel);
  let beats = 0;
  return {
    beat: () => (pixel.style.left = `${++beats % 2}px`),
    stop: () => pixel.remove(),
  };
}

/** Selects the 500 items nearest the board's top-left corner, most of them outside the window. */
async function selectFiveHundred(): Promise<string[]> {
  const state = store.getState();
  const ids = state.items.filter((item) => item.kind !== 'board').slice(0, 500).map((item) => item.id);
  state.select(ids);
  // Selected items stay mounted wherever they are: mounting them belongs to the selection, not to a gesture.
  await settled();
  return ids;
}

/** Back and forth, so the same region stays in view for the whole run. */
const swing = (frame: number, step: number) => (Math.floor(frame / 30) % 2 ? -step : step) * ((frame % 30) + 1);

const scenarios: Record<Scenario, (frames: number) => Promise<number[]>> = {
  pan: (frames) => frameIntervals(frames, (f) => store.getState().panBy(Math.floor(f / 30) % 2 ? -9 : 9, Math.floor(f / 30) % 2 ? -4 : 4)),

  async drag(frames) {
    const ids = await selectFiveHundred();
    const start = { clientX: 300, clientY: 300 };
    const pixel = heartbeat();
    // The press is counted, and so are the still frames after it while the pointer stays within the
    // drag threshold, a pixel a frame.
    const pressFrames = 1 + stillFrames;
    // Then one snap step (24 px at 100 %) a frame, so that every frame moves every item. At a few
    // pixels a frame most frames would change nothing on screen, and would count as idle time.
    const intervals = await frameIntervals(pressFrames + frames, (f) => {
      if (f === 0) startMove(start, visibleSelection(store.getState().items, ids));
      if (f > 0 && f < pressFrames) mouse('mousemove', 300 + (f % 2), 300);
      if (f < pressFrames) pixel.beat();
      else mouse('mousemove', 300 + 10 + swing(f - pressFrames, 24), 300 + 10);
    });
    mouse('mouseup', 310, 310);
    pixel.stop();
    store.getState().select([]);
    return intervals;
  },

  /** A press on the selection released without moving after the still frames: frames from the press on. */
  async click(frames) {
    const ids = await selectFiveHundred();
    const pixel = heartbeat();
    const intervals = await frameIntervals(frames, (f) => {
      if (f === 0) startMove({ clientX: 300, clientY: 300 }, visibleSelection(store.getState().items, ids));
      if (f === 1 + stillFrames) mouse('mouseup', 300, 300);
      pixel.beat();
    });
    pixel.stop();
    store.getState().select([]);
    return intervals;
  },

  async marquee(frames) {
    startMarquee({ clientX: 5, clientY: 5, shiftKey: false });
    const intervals = await frameIntervals(frames, (f) => {
      const share = (f + 1) / frames;
      mouse('mousemove', 5 + share * (innerWidth - 10), 5 + share * (innerHeight - 10));
    });
    mouse('mouseup', innerWidth - 5, innerHeight - 5);
    return intervals;
  },

  async stroke(frames) {
    store.getState().setTool('draw');
    await new Promise((done) => requestAnimationFrame(() => done(null)));
    const overlay = document.querySelector('[data-testid="drawing-overlay"]')!;
    // Ten samples a frame, 2 px apart along rows that turn at the window's edges.
    const at = (sample: number) => {
      const perRow = Math.floor((innerWidth - 200) / 2);
      const row = Math.floor(sample / perRow);
      const along = (sample % perRow) * 2;
      return { x: 100 + (row % 2 ? perRow * 2 - along : along), y: 100 + (row % 40) * 15 };
    };
    mouse('mousedown', at(0).x, at(0).y, overlay);
    const intervals = await frameIntervals(frames, (f) => {
      for (let s = 1; s <= 10; s++) {
        const p = at(f * 10 + s);
        mouse('mousemove', p.x, p.y);
      }
    });
    const end = at(frames * 10);
    mouse('mouseup', end.x, end.y);
    store.getState().setTool('select');
    return intervals;
  },
};

window.gestureBench = {
  ready: true,
  measure: (scenario, frames) => scenarios[scenario](frames),
  fit(all) {
    store.getState().resetView();
    // Exactly 100 %, the board's top-left corner near the window's: the zoom steps pass 100 % by.
    if (!all) store.setState({ zoom: 1, targetZoom: 1, panX: 40, panY: 40, targetPanX: 40, targetPanY: 40 });
  },
  zoom: () => store.getState().zoom,
  pressFrames: 1 + stillFrames,
};
