// Measures the canvas in Chromium: first render, and frame intervals while panning and zooming at
// 100 % and at the zoom that shows every item, for the editor's canvas and for bare boxes.
//
//   cd editor && node ../bench/canvas/run.mjs [sizes, default 1000,5000,10000]
//   ENGINE=webkit xvfb-run -a node ../bench/canvas/run.mjs ...   measures WebKitGTK (MiniBrowser) instead
//   MODES=real,chrome,bare (the default) picks the pages: bare canvas, whole editor, plain boxes

import { mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const editorDir = resolve(here, '../../editor');
const require = createRequire(join(editorDir, 'package.json'));
const load = (name) => import(pathToFileURL(require.resolve(name)).href);
const { build } = await load('vite');
const { default: react } = await load('@vitejs/plugin-react');
const { launchChromium } = await import(pathToFileURL(join(editorDir, 'e2e/browser.mjs')).href);
const { serveDirectory } = await import(pathToFileURL(join(editorDir, 'e2e/staticServer.mjs')).href);

const sizes = (process.argv[2] ?? '1000,5000,10000').split(',').map(Number);
const FRAMES = Number(process.env.FRAMES ?? 120);

const outDir = mkdtempSync(join(tmpdir(), 'korvo-canvas-bench-'));
await build({
  configFile: false,
  root: here,
  logLevel: 'warn',
  mode: 'production',
  plugins: [react()],
  resolve: {
    alias: {
      react: join(editorDir, 'node_modules/react'),
      'react-dom': join(editorDir, 'node_modules/react-dom'),
    },
  },
  build: { outDir, emptyOutDir: true },
});

const server = await serveDirectory(outDir);
const engine = process.env.ENGINE ?? 'chromium';
const browser = engine === 'webkit' ? null : await launchChromium();
const { openWebKitPage } = engine === 'webkit' ? await import('./webkitPage.mjs') : {};

function stats(samples) {
  const sorted = [...samples].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return { median: at(0.5), p95: at(0.95), max: sorted.at(-1) };
}

const ms = (value) => value.toFixed(1).padStart(6);
const cell = (s) => `${ms(s.median)} /${ms(s.p95)} /${ms(s.max)}`;
console.log(`${engine}: frame intervals in ms as median / p95 / longest over ${FRAMES} frames; first render in ms`);
console.log('items  mode    first-render   pan@100%                 zoom@100%                pan@fit                  zoom@fit                 fit-zoom');
const print = (r) =>
  console.log(
    `${String(r.n).padStart(5)}  ${r.mode.padEnd(6)}  ${ms(r.firstRenderMs)}        ${cell(r['pan@100%'])}  ${cell(r['zoom@100%'])}  ${cell(r['pan@fit'])}  ${cell(r['zoom@fit'])}  ${Number.isFinite(r.fitZoom) ? r.fitZoom.toFixed(3) : "  -"}`,
  );

try {
  for (const n of sizes) {
    for (const mode of (process.env.MODES ?? 'real,chrome,bare').split(',')) {
      const viewport = { width: 1280, height: 800 };
      const context = browser ? await browser.newContext({ viewport }) : null;
      const page = context ? await context.newPage() : await openWebKitPage(viewport);
      await page.goto(`${server.url}?n=${n}&mode=${mode}`, { timeout: 300_000 });
      await page.waitForFunction(() => window.canvasBench !== undefined, null, { timeout: 120_000 });
      const row = { n, mode, firstRenderMs: await page.evaluate(() => window.canvasBench.firstRenderMs) };
      // Items outside the window mount over the frames after the first picture; measure once all are in.
      await page.waitForFunction((count) => document.querySelectorAll('#world .board-item, #root > div > div').length >= count, n, { timeout: 300_000 });
      for (const fitAll of [false, true]) {
        await page.evaluate((all) => window.canvasBench.fit(all), fitAll);
        await page.waitForTimeout(600);
        const where = fitAll ? 'fit' : '100%';
        if (fitAll) row.fitZoom = await page.evaluate(() => window.canvasBench.zoom());
        for (const kind of ['pan', 'zoom']) {
          row[`${kind}@${where}`] = stats(await page.evaluate(([k, f]) => window.canvasBench.measure(k, f), [kind, FRAMES]));
          await page.waitForTimeout(300);
        }
      }
      print(row);
      await (context ?? page).close();
    }
  }
} finally {
  await browser?.close();
  await server.close();
  rmSync(outDir, { recursive: true, force: true });
}

