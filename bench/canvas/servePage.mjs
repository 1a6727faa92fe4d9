// Builds a benchmark page of this folder with the editor's Vite and React and serves it from
// 127.0.0.1, in the engine ENGINE names (chromium, the default, or webkit).

import { mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const editorDir = resolve(here, '../../editor');
const require = createRequire(join(editorDir, 'package.json'));
const load = (name) => import(pathToFileURL(require.resolve(name)).href);

/** Resolves to { url, engine, open(viewport), close() }; `open` gives a page with goto/evaluate/waitForFunction. */
export async function servePage(html) {
  const { build } = await load('vite');
  const { default: react } = await load('@vitejs/plugin-react');
  const { launchChromium } = await import(pathToFileURL(join(editorDir, 'e2e/browser.mjs')).href);
  const { serveDirectory } = await import(pathToFileURL(join(editorDir, 'e2e/staticServer.mjs')).href);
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
  const server = await serveDirectory(outDir, 41400, 41499);
  const engine = process.env.ENGINE ?? 'chromium';
  // Without the frame-rate limit an interval shows the work of a frame, not the display's pace.
  const browser = engine === 'webkit' ? null : await launchChromium(['--disable-frame-rate-limit', '--disable-gpu-vsync']);
  const { openWebKitPage } = engine === 'webkit' ? await import('./webkitPage.mjs') : {};
  return {
    url: `${server.url}${html}`,
    engine,
    async open(viewport) {
      if (!browser) return openWebKitPage(viewport);
      const context = await browser.newContext({ viewport });
      const page = await context.newPage();
      return { goto: (url) => page.goto(url), evaluate: (fn, arg) => page.evaluate(fn, arg), waitForFunction: (fn, arg, options) => page.waitForFunction(fn, arg, options), waitForTimeout: (ms) => page.waitForTimeout(ms), close: () => context.close() };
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
