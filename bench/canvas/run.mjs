// Measures the canvas: first render, and frame intervals while the view pans once round a circle
// and zooms z → 2z → z, at 100 %, at 10 % and at the zoom that shows every item; for the editor's
// canvas and, in the same run, for bare boxes (one transformed layer of plain divs, no culling).
// Also the page's element count at 100 % and its JS heap.
//
//   cd editor && node ../bench/canvas/run.mjs [sizes, default 1000,10000,50000]
//   ENGINE=webkit xvfb-run -a node ../bench/canvas/run.mjs ...   WebKitGTK (MiniBrowser) instead
//   ENGINE=app xvfb-run -a node ../bench/canvas/run.mjs ...      the desktop app's own WebKitGTK webview
//                                                               (build it first: scripts/build)
//   MODES=real,chrome,bare (the default) picks the pages: bare canvas, whole editor, plain boxes
//   PLACES=100%,10%,fit (the default) picks the views measured
//   TRACE=<folder> writes a Chromium trace of each measured gesture there
//
// Chromium runs headless with the frame-rate limit off, so intervals show the work of a frame and
// not the display's pace.

import { join } from 'node:path';
import { frameStats, servePage } from './servePage.mjs';

const sizes = (process.argv[2] ?? '1000,10000,50000').split(',').map(Number);
const FRAMES = Number(process.env.FRAMES ?? 120);
/** Pages: real (the canvas alone), chrome (the whole editor; not in the app engine), bare (plain boxes). */
const MODES = (process.env.MODES ?? 'real,chrome,bare').split(',');
const VIEWPORT = { width: 1600, height: 1000 };
const PLACES = (process.env.PLACES ?? '100%,10%,fit').split(',');
/** A folder to write a Chromium trace of each measured gesture into, for profiling its frames. */
const TRACE = process.env.TRACE;

const served = await servePage('index.html', { ports: [41500, 41599] });
const { engine } = served;

const ms = (value) => (Number.isFinite(value) ? value.toFixed(1) : "-").padStart(6);
const cell = (s) => `${ms(s.median)}/${ms(s.p95)}/${ms(s.longest)}`;
const idle = (page) => page.waitForFunction(() => window.canvasBench.idle(), null, { timeout: 300_000 });

console.log(`${engine} ${VIEWPORT.width}×${VIEWPORT.height}: frame intervals in ms as median / p95 / longest over ${FRAMES} frames`);
console.log(`items  mode  first-draw  nodes@100%  heap-MB  ${PLACES.flatMap((p) => [`pan@${p}`.padEnd(22), `zoom@${p}`.padEnd(22)]).join(' ')}`);

try {
  for (const n of sizes) {
    // The app always shows the whole editor: its real page is the chrome one.
    for (const mode of engine === 'app' ? MODES.filter((m) => m !== 'chrome') : MODES) {
      const page = await served.open(VIEWPORT, { n, mode });
      await page.waitForFunction(() => window.canvasBench !== undefined, null, { timeout: 300_000 });
      const row = { firstDraw: await page.evaluate(() => window.canvasBench.firstRenderMs) };
      await idle(page);
      await page.waitForTimeout(500);
      row.heap = await page.evaluate(() => (globalThis.gc?.(), performance.memory ? performance.memory.usedJSHeapSize / 2 ** 20 : Number.NaN));
      // An untimed pan first: the engine's first frames of motion (its raster threads, caches and
      // compiled code warming up) belong to no board size and made the first page measured the slowest.
      await page.evaluate(() => window.canvasBench.measure('pan', 30));
      await idle(page);
      const cells = [];
      for (const where of PLACES) {
        await page.evaluate((w) => window.canvasBench.show(w), where);
        await idle(page);
        await page.waitForTimeout(500);
        if (where === '100%') row.nodes = await page.evaluate(() => window.canvasBench.domNodes());
        for (const kind of ['pan', 'zoom']) {
          const measure = () => page.evaluate(([k, f]) => window.canvasBench.measure(k, f), [kind, FRAMES]);
          const traced = TRACE && page.trace ? () => page.trace(join(TRACE, `${n}-${mode}-${kind}@${where}.json`), measure) : measure;
          cells.push(cell(frameStats(await traced())));
          await idle(page);
          await page.waitForTimeout(300);
        }
      }
      console.log(`${String(n).padStart(5)}  ${mode.padEnd(4)}  ${ms(row.firstDraw)}  ${String(row.nodes).padStart(10)}  ${ms(row.heap)}   ${cells.join(' ')}`);
      await page.close();
    }
  }
} finally {
  await served.close();
}
