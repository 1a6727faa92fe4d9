// Opens pages in WebKitGTK (its MiniBrowser, driven through WebKitWebDriver) behind the small part
// of the Playwright page interface the canvas benchmark uses, so one script measures both engines.
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import { createServer } from 'node:net';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const e2eDir = resolve(here, '../../tests/e2e');
const require = createRequire(join(e2eDir, 'package.json'));
const { remote } = await import(pathToFileURL(require.resolve('webdriverio')).href);

const miniBrowser = process.env.KORVO_MINIBROWSER ?? '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

/** The first port of [first, last] that nothing listens on; without a range, one the system picks. */
async function freePort([first, last] = [0, 0]) {
  for (let port = first; port <= last; port++) {
    const free = await new Promise((done) => {
      const server = createServer();
      server.once('error', () => done(false));
      server.listen(port, '127.0.0.1', () => {
        const { port: taken } = server.address();
        server.close(() => done(taken));
      });
    });
    if (free) return free;
  }
  throw new Error(`No free port in ${first}–${last} for WebKitWebDriver`);
}

async function waitForDriver(port) {
  for (let attempt = 0; attempt < 100; attempt += 1) {
    try {
      if ((await fetch(`http://127.0.0.1:${port}/status`)).ok) return;
    } catch {
      // not listening yet
    }
    await new Promise((done) => setTimeout(done, 100));
  }
  throw new Error('WebKitWebDriver did not start');
}

/**
 * Starts one WebKitGTK window of the given size, its driver on a free port of `ports` ([first, last];
 * any free port without it). Resolves to a page with goto/evaluate/waitForFunction.
 */
export async function openWebKitPage({ width, height }, ports) {
  const port = await freePort(ports);
  const driver = spawn('WebKitWebDriver', [`--port=${port}`], {
    stdio: 'ignore',
    env: { ...process.env, WEBKIT_DISABLE_DMABUF_RENDERER: '1', WEBKIT_SKIA_ENABLE_CPU_RENDERING: '1' },
  });
  await waitForDriver(port);
  const browser = await remote({
    hostname: '127.0.0.1',
    port,
    path: '/',
    logLevel: 'error',
    capabilities: {
      'webkitgtk:browserOptions': { binary: miniBrowser, args: ['--automation'] },
      timeouts: { pageLoad: 300000, script: 600000 },
    },
  });
  await browser.setWindowSize(width, height);
  const waitForFunction = async (fn, arg, { timeout = 30000 } = {}) => {
    await browser.waitUntil(() => browser.execute(fn, arg), { timeout, interval: 200 });
  };
  return {
    goto: (url) => browser.url(url),
    // WebDriver's script execution waits for a returned promise, as Playwright's evaluate does.
    evaluate: (fn, arg) => browser.execute(fn, arg),
    waitForFunction,
    waitForTimeout: (ms) => new Promise((done) => setTimeout(done, ms)),
    close: async () => {
      await browser.deleteSession().catch(() => {});
      driver.kill('SIGTERM');
    },
  };
}
