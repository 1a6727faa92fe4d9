// Opens the real desktop app on a board of `n` mixed items, driven through WebKitWebDriver, behind
// the page interface run.mjs uses. mode=real measures the editor as the app shows it, moved by the
// same wheel and key events a user's input makes; mode=bare replaces the app's page with bare boxes
// inside the same webview. The app must be built (scripts/build) and run under X (xvfb-run).

import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { boardDocument, makeProfile, startKorvo } from '../../tests/e2e/harness.mjs';
import { mixedBoard } from './boardFixture.mjs';

const here = dirname(fileURLToPath(import.meta.url));
// The fixture as a script body for the page, which has no module loader for it.
const fixtureScript = readFileSync(join(here, 'boardFixture.mjs'), 'utf8').replace(/^export /gm, '');

/** Installs window.canvasBench in the app's page (a function body run by WebDriver). */
const driverScript = `
const [mode, firstRenderMs] = arguments;
${fixtureScript}
const items = mixedBoard(${'${N}'});
const bounds = boardBounds(items);
const centre = { x: (bounds.minX + bounds.maxX) / 2, y: (bounds.minY + bounds.maxY) / 2 };
const fitZoom = () => Math.min(innerWidth / (bounds.maxX - bounds.minX + 160), innerHeight / (bounds.maxY - bounds.minY + 160));
const frame = () => new Promise((done) => requestAnimationFrame(done));
let driver;
let firstDraw = firstRenderMs;
if (mode === 'bare') {
  const started = performance.now();
  document.body.replaceChildren();
  document.body.style.cssText = 'margin:0;overflow:hidden;background:#09090b';
  const layer = document.createElement('div');
  layer.style.cssText = 'position:absolute;left:0;top:0;transform-origin:0 0;will-change:transform';
  for (const item of items) {
    const box = document.createElement('div');
    box.style.cssText = 'position:absolute;left:' + item.x + 'px;top:' + item.y + 'px;width:' + (item.w ?? 200) + 'px;height:' + (item.h ?? 150) + 'px;background:#b289ef;border-radius:12px';
    layer.append(box);
  }
  document.body.append(layer);
  let view = { zoom: 1, panX: innerWidth / 2 - centre.x, panY: innerHeight / 2 - centre.y };
  const write = () => (layer.style.transform = 'translate3d(' + view.panX + 'px, ' + view.panY + 'px, 0) scale(' + view.zoom + ')');
  write();
  driver = {
    pan(dx, dy) { view = { ...view, panX: view.panX + dx, panY: view.panY + dy }; write(); },
    zoom(factor, cx, cy) { view = { zoom: view.zoom * factor, panX: cx - (cx - view.panX) * factor, panY: cy - (cy - view.panY) * factor }; write(); },
    async show(zoom) { view = { zoom, panX: innerWidth / 2 - centre.x * zoom, panY: innerHeight / 2 - centre.y * zoom }; write(); },
    idle: () => true,
  };
  await new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
  firstDraw = performance.now() - started;
} else {
  const board = document.getElementById('board');
  const wheel = (init) => board.dispatchEvent(new WheelEvent('wheel', { bubbles: true, cancelable: true, clientX: innerWidth / 2, clientY: innerHeight / 2, ...init }));
  const settled = async () => {
    // The easing has stopped once the world layer keeps its transform for a few frames.
    const world = document.getElementById('world');
    let last = '';
    for (let still = 0; still < 5; ) {
      await frame();
      still = world.style.transform === last ? still + 1 : 0;
      last = world.style.transform;
    }
  };
  driver = {
    // A two-finger scroll pans by its negated delta.
    pan: (dx, dy) => wheel({ deltaX: -dx, deltaY: -dy }),
    // A pinch (a wheel event with the Control flag) zooms by e^(-deltaY × 0.007) about the pointer.
    zoom: (factor, cx, cy) => wheel({ ctrlKey: true, deltaY: -Math.log(factor) / 0.007, clientX: cx, clientY: cy }),
    async show(zoom) {
      // "0" fits the board, which on these boards is the 10 % floor, centred; then pinch to the zoom.
      window.dispatchEvent(new KeyboardEvent('keydown', { key: '0', code: 'Digit0', bubbles: true, cancelable: true }));
      await frame();
      let remaining = -Math.log(zoom / 0.1) / 0.007;
      while (Math.abs(remaining) > 1e-9) {
        const step = Math.max(-50, Math.min(50, remaining));
        wheel({ ctrlKey: true, deltaY: step });
        remaining -= step;
        await frame();
      }
      await settled();
    },
    idle: () => !document.querySelector('[data-mounting], [data-drawing]'),
  };
}
function frameIntervals(frames, step) {
  return new Promise((resolve) => {
    const intervals = [];
    let previous = 0;
    let count = 0;
    const onFrame = (time) => {
      if (previous !== 0) intervals.push(time - previous);
      previous = time;
      if (count === frames) return resolve(intervals);
      step(count++);
      requestAnimationFrame(onFrame);
    };
    requestAnimationFrame(onFrame);
  });
}
const PAN_RADIUS = 300;
window.canvasBench = {
  firstRenderMs: firstDraw,
  zoom: () => Number.NaN,
  idle: () => driver.idle(),
  domNodes: () => document.getElementsByTagName('*').length,
  show: (where) => driver.show(where === '100%' ? 1 : where === '10%' ? 0.1 : fitZoom()),
  measure(kind, frames) {
    const cx = innerWidth / 2;
    const cy = innerHeight / 2;
    if (kind === 'pan') {
      const step = (2 * Math.PI) / frames;
      return frameIntervals(frames, (f) => driver.pan(-PAN_RADIUS * Math.sin(f * step) * step, PAN_RADIUS * Math.cos(f * step) * step));
    }
    const factor = 2 ** (2 / frames);
    return frameIntervals(frames, (f) => driver.zoom(f < frames / 2 ? factor : 1 / factor, cx, cy));
  },
};
`;

/** Time from the page's start to the first item element, read by polling after a reload. */
async function firstItemsAfterReload(browser) {
  await browser.execute(() => location.reload());
  for (;;) {
    const seen = await browser.execute(() => (document.querySelector('#elements-container > .board-item') ? performance.now() : null)).catch(() => null);
    if (seen !== null) return seen;
    await new Promise((done) => setTimeout(done, 10));
  }
}

export async function openAppPage({ width, height }, n, mode) {
  const profile = makeProfile();
  const project = boardDocument('Benchmark', 0);
  const items = mixedBoard(n);
  project.items = items;
  project.boards[0].items = items;
  mkdirSync(dirname(profile.boardFile), { recursive: true });
  writeFileSync(profile.boardFile, JSON.stringify(project));
  const app = await startKorvo(profile);
  const { browser } = app;
  await browser.setWindowSize(width, height);
  await browser.waitUntil(() => browser.execute(() => document.querySelector('.board-item') !== null), { timeout: 300_000, interval: 200 });
  const firstRenderMs = mode === 'real' ? await firstItemsAfterReload(browser) : 0;
  if (mode === 'real') await browser.waitUntil(() => browser.execute(() => document.getElementById('board') !== null), { timeout: 300_000, interval: 200 });
  await browser.executeAsync(`const done = arguments[arguments.length - 1]; (async () => { ${driverScript.replace('${N}', String(n))} })().then(() => done(), (error) => done(String(error)));`, mode, firstRenderMs);
  return {
    goto: async () => {},
    evaluate: (fn, arg) => browser.execute(fn, arg),
    waitForFunction: (fn, arg, { timeout = 30000 } = {}) => browser.waitUntil(() => browser.execute(fn, arg), { timeout, interval: 200 }),
    waitForTimeout: (ms) => new Promise((done) => setTimeout(done, ms)),
    close: async () => {
      await app.stop();
      profile.remove();
    },
  };
}
