// Measures pictures in and out of the editor, in Chromium or WebKitGTK:
//  - exporting a 1600-pixel PNG of a 2,000-item board holding 50 photos (render as scene, picture
//    decoding and drawing; encode; and the hand-over to the native writer as a data URL), five runs;
//  - ten 24-megapixel JPEGs taken in at once: time until all ten are items, the frames meanwhile,
//    and the peak resident memory of the browser's processes (those this script started).
//
// In the desktop app (ENGINE=app, see inApp.mjs) the export is driven from a click in the Export
// dialog through the system save dialog to the file on disk, and the photos are dropped on the canvas.
//
//   cd editor && node ../bench/pictures/run.mjs
//   ENGINE=webkit ../tests/e2e/run-under-xvfb node ../bench/pictures/run.mjs    WebKitGTK (MiniBrowser)
//   ENGINE=app ../tests/e2e/run-isolated node ../bench/pictures/run.mjs         the desktop app (scripts/build first)
//   PARTS=export or PARTS=intake                                                only one of the two

import { mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const editorDir = resolve(here, '../../editor');
const require = createRequire(join(editorDir, 'package.json'));
const load = (name) => import(pathToFileURL(require.resolve(name)).href);
const { f, printIntake, stats, withPeakMemory } = await import('./figures.mjs');

const RUNS = Number(process.env.RUNS ?? 5);
const PARTS = (process.env.PARTS ?? 'export,intake').split(',');
const engine = process.env.ENGINE ?? 'chromium';

if (engine === 'app') {
  const { appExportFigures, appIntakeFigures } = await import('./inApp.mjs');
  if (PARTS.includes('export')) await appExportFigures(RUNS);
  if (PARTS.includes('intake')) await appIntakeFigures();
  process.exit(0);
}

const { build } = await load('vite');
const { launchChromium } = await import(pathToFileURL(join(editorDir, 'e2e/browser.mjs')).href);
const { serveDirectory } = await import(pathToFileURL(join(editorDir, 'e2e/staticServer.mjs')).href);
const outDir = mkdtempSync(join(tmpdir(), 'korvo-pictures-bench-'));
await build({
  configFile: false,
  root: here,
  logLevel: 'warn',
  mode: 'production',
  build: { outDir, emptyOutDir: true },
});

const server = await serveDirectory(outDir, 41700, 41799);
const browser = engine === 'webkit' ? null : await launchChromium();
const { openWebKitPage } = engine === 'webkit' ? await import('../canvas/webkitPage.mjs') : {};

try {
  const viewport = { width: 1280, height: 800 };
  const context = browser ? await browser.newContext({ viewport }) : null;
  const page = context ? await context.newPage() : await openWebKitPage(viewport);
  await page.goto(server.url);
  await page.waitForFunction(() => window.picturesBench !== undefined, null, {
    timeout: 60_000,
  });

  if (PARTS.includes('export')) await exportFigures(page);
  if (PARTS.includes('intake')) await intakeFigures(page);
  await (context ?? page).close();
} finally {
  await browser?.close();
  await server.close();
  rmSync(outDir, { recursive: true, force: true });
}

async function exportFigures(page) {
  await page.evaluate(() => window.picturesBench.prepareBoard(2000, 50));
  const runs = [];
  for (let i = 0; i < RUNS; i++) runs.push(await page.evaluate(() => window.picturesBench.exportPng()));
  const r = (key) => stats(runs.map((run) => run[key]));
  console.log(
    `${engine}: PNG export of 2,000 items with 50 photos, ${runs[0].width}×${runs[0].height}, ${(runs[0].bytes / 1048576).toFixed(1)} MiB; ms as median / p95 / max over ${RUNS} runs`,
  );
  for (const key of ['sceneMs', 'picturesMs', 'drawMs', 'encodeMs', 'handOverMs'])
    console.log(`  ${key.padEnd(11)} ${f(r(key).median)} / ${f(r(key).p95)} / ${f(r(key).longest)}`);
  const renders = stats(runs.map((run) => run.sceneMs + run.picturesMs + run.drawMs));
  console.log(`  render      ${f(renders.median)} / ${f(renders.p95)} / ${f(renders.longest)}`);
  const totals = stats(runs.map((run) => run.sceneMs + run.picturesMs + run.drawMs + run.encodeMs + run.handOverMs));
  console.log(`  total       ${f(totals.median)} / ${f(totals.p95)} / ${f(totals.longest)}`);
  // Later runs draw the same sources, which the engine may still hold decoded.
  const first = runs[0];
  console.log(
    `  first run   ${f(first.sceneMs + first.picturesMs + first.drawMs + first.encodeMs + first.handOverMs)} (pictures decoded for the first time)`,
  );
}

async function intakeFigures(page) {
  await page.evaluate(() => window.picturesBench.preparePhotos(10, 6000, 4000));
  const { result, baseline, peak } = await withPeakMemory(() => page.evaluate(() => window.picturesBench.intake()));
  printIntake(engine, result, baseline, peak);
}
