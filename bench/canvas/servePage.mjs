// Builds a benchmark page of this folder with the editor's Vite and React, serves it from 127.0.0.1
// and opens it in the engine ENGINE names: chromium (the default), webkit (WebKitGTK's MiniBrowser)
// or app (the desktop app's own webview, which shows its own editor: nothing is built or served).

import { mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const editorDir = resolve(here, '../../editor');
const require = createRequire(join(editorDir, 'package.json'));
const load = (name) => import(pathToFileURL(require.resolve(name)).href);

// Without the frame-rate limit an interval shows the work of a frame, not the display's pace; the
// heap figure needs precise memory numbers and a collection before it is read.
const CHROMIUM_FLAGS = ['--disable-frame-rate-limit', '--disable-gpu-vsync', '--enable-precise-memory-info', '--js-flags=--expose-gc'];

async function buildPage(html) {
  const { build } = await load('vite');
  const { default: react } = await load('@vitejs/plugin-react');
  const outDir = mkdtempSync(join(tmpdir(), 'korvo-bench-'));
  await build({
    configFile: false,
    root: here,
    logLevel: 'warn',
    mode: 'production',
    plugins: [react()],
    resolve: { alias: { react: join(editorDir, 'node_modules/react'), 'react-dom': join(editorDir, 'node_modules/react-dom') } },
    build: { outDir, emptyOutDir: true, rollupOptions: { input: join(here, html) } },
  });
  return outDir;
}

/** A Playwright page behind the small interface the benchmarks use. */
function pageInterface(context, page) {
  return {
    goto: (url) => page.goto(url),
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    waitForFunction: (fn, arg, options) => page.waitForFunction(fn, arg, options),
    waitForTimeout: (ms) => page.waitForTimeout(ms),
    /** Chromium only: records a trace of `work` into `path`. */
    trace: async (path, work) => {
      await context.browser().startTracing(page, { path, screenshots: false, categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'disabled-by-default-devtools.timeline.frame', 'v8.execute', 'blink', 'cc', 'gpu', 'viz', 'disabled-by-default-v8.gc'] });
      try {
        return await work();
      } finally {
        await context.browser().stopTracing();
      }
    },
    close: () => context.close(),
  };
}

/**
 * Resolves to { url, engine, open(viewport, query?), close() }. `open` gives a page with goto, evaluate,
 * waitForFunction and waitForTimeout; with `query` it is already at the page's address with that
 * query (in the app, whose board is built from it: { n, mode }). Served from the first free port of
 * `ports`.
 */
export async function servePage(html, { ports = [41400, 41499] } = {}) {
  const engine = process.env.ENGINE ?? 'chromium';
  if (engine === 'app') {
    const { openAppPage } = await import('./appPage.mjs');
    return { url: null, engine, open: (viewport, { n, mode }) => openAppPage(viewport, n, mode), close: async () => {} };
  }
  const { launchChromium } = await import(pathToFileURL(join(editorDir, 'e2e/browser.mjs')).href);
  const { serveDirectory } = await import(pathToFileURL(join(editorDir, 'e2e/staticServer.mjs')).href);
  const outDir = await buildPage(html);
  const server = await serveDirectory(outDir, ...ports);
  const url = `${server.url}${html}`;
  const browser = engine === 'webkit' ? null : await launchChromium(CHROMIUM_FLAGS);
  const { openWebKitPage } = engine === 'webkit' ? await import('./webkitPage.mjs') : {};
  return {
    url,
    engine,
    async open(viewport, query) {
      let page;
      if (browser) {
        const context = await browser.newContext({ viewport });
        page = pageInterface(context, await context.newPage());
      } else page = await openWebKitPage(viewport, ports);
      if (query) await page.goto(`${url}?${new URLSearchParams(query)}`);
      return page;
    },
    async close() {
      await browser?.close();
      await server.close();
      rmSync(outDir, { recursive: true, force: true });
    },
  };
}

/** Median, p95 and the longest of a list of frame intervals. */
export function frameStats(samples) {
  const sorted = [...samples].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return { median: at(0.5), p95: at(0.95), longest: sorted[sorted.length - 1] };
}
