// The picture figures in the desktop app itself (its own webview and native core), driven through
// WebKitWebDriver and real X input. Run under tests/e2e/run-isolated, after scripts/build.
//  - Export: a 2,000-item board with 50 photos in the board file; each run clicks PNG in the Export
//    dialog, answers the system save dialog and waits for the file on disk. The editor marks its
//    steps on the page's timeline; the time the save dialog waits for its answer is not counted.
//  - Intake: ten 24-megapixel JPEGs dropped on the canvas at once.

import { existsSync, mkdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { exportAs, openExportDialog } from '../../tests/e2e/exportDialog.mjs';
import { makeProfile, projectDocument, startKorvo } from '../../tests/e2e/harness.mjs';
import { mixedBoard } from '../canvas/boardFixture.mjs';
import { f, printIntake, stats, withPeakMemory } from './figures.mjs';

const here = dirname(fileURLToPath(import.meta.url));
// The photo maker and frame sampler as script text for the page, which has no module loader for them.
const pageHelpers = readFileSync(join(here, 'photo.mjs'), 'utf8').replace(/^export /gm, '');
/** Long enough for the save that follows the last item: its quiet period and its writing. */
const SETTLE_MS = 3000;
const delay = (ms) => new Promise((done) => setTimeout(done, ms));

/** Runs an async function body in the page and resolves to what it returns. */
async function inPage(browser, body, timeout = 300_000) {
  await browser.execute(`
    window.__pictureBench = { done: false };
    (async () => { ${pageHelpers}\n${body} })().then(
      (value) => (window.__pictureBench = { done: true, value }),
      (error) => (window.__pictureBench = { done: true, error: String((error && error.stack) || error) }),
    );`);
  await browser.waitUntil(() => browser.execute(() => window.__pictureBench.done), { timeout, interval: 250 });
  const { value, error } = await browser.execute(() => window.__pictureBench);
  if (error) throw new Error(error);
  return value;
}

/** Starts the app on a board file holding `items`; `body(app, profile)` runs against it. */
async function withApp(items, body) {
  const profile = makeProfile();
  try {
    mkdirSync(profile.appData, { recursive: true });
    writeFileSync(profile.boardFile, JSON.stringify(projectDocument('Pictures', items)));
    const app = await startKorvo(profile);
    try {
      await app.browser.setWindowSize(1280, 800);
      await (await app.browser.$('#board')).waitForExist({ timeout: 120_000 });
      return await body(app, profile);
    } finally {
      await app.stop();
    }
  } finally {
    profile.remove();
  }
}

/** The 2,000-item board with its first 50 picture items holding 1280×800 JPEG photos. */
async function photoBoard() {
  const photos = await withApp([], ({ browser }) =>
    inPage(
      browser,
      `const read = (blob) => new Promise((done) => { const reader = new FileReader(); reader.onload = () => done(reader.result); reader.readAsDataURL(blob); });
       const photos = [];
       for (let i = 0; i < 50; i++) photos.push(await read(await photo(1280, 800, i, 'image/jpeg', 0.9)));
       return photos;`,
    ),
  );
  const items = mixedBoard(2000);
  const slots = items.filter((item) => item.kind === 'image');
  if (slots.length < photos.length) throw new Error('the board has too few picture items');
  photos.forEach((src, i) => (slots[i].src = src));
  return items;
}

async function waitForFile(path, timeout = 120_000) {
  const started = Date.now();
  while (!(existsSync(path) && statSync(path).size > 0)) {
    if (Date.now() - started > timeout) throw new Error(`${path} was not written`);
    await delay(50);
  }
}

/** The times between the marked steps of the last export, in ms. */
function exportSteps(browser) {
  return browser.waitUntil(
    () =>
      browser.execute(() => {
        const at = (step) => performance.getEntriesByName(`korvo:${step}`).at(-1)?.startTime;
        const [start, rendered, encoded, opened, answered, written] = [
          'export-start',
          'export-rendered',
          'export-encoded',
          'save-dialog-opened',
          'save-dialog-answered',
          'file-written',
        ].map(at);
        if (written === undefined) return false;
        performance.clearMarks();
        return {
          renderMs: rendered - start,
          encodeMs: encoded - rendered,
          handOverMs: opened - encoded,
          dialogMs: answered - opened,
          writeMs: written - answered,
        };
      }),
    { timeout: 120_000, interval: 100 },
  );
}

export async function appExportFigures(runs) {
  const items = await photoBoard();
  const measured = await withApp(items, async ({ browser }, profile) => {
    await (await browser.$('.board-item')).waitForExist({ timeout: 120_000 });
    const results = [];
    for (let run = 0; run < runs; run++) {
      const target = join(profile.home, `export-${run}.png`);
      await openExportDialog(browser);
      await exportAs(browser, 'png', target);
      await waitForFile(target);
      const bytes = readFileSync(target);
      results.push({
        ...(await exportSteps(browser)),
        width: bytes.readUInt32BE(16),
        height: bytes.readUInt32BE(20),
        bytes: bytes.length,
      });
    }
    return results;
  });
  const clickToFile = (run) => run.renderMs + run.encodeMs + run.handOverMs + run.writeMs;
  const first = measured[0];
  console.log(
    `app: PNG export of 2,000 items with 50 photos, ${first.width}×${first.height}, ${(first.bytes / 1048576).toFixed(1)} MiB; ms as median / p95 / max over ${runs} runs`,
  );
  for (const key of ['renderMs', 'encodeMs', 'handOverMs', 'writeMs']) {
    const s = stats(measured.map((run) => run[key]));
    console.log(`  ${key.padEnd(11)} ${f(s.median)} / ${f(s.p95)} / ${f(s.longest)}`);
  }
  const totals = stats(measured.map(clickToFile));
  console.log(`  click to file, without the save dialog's wait: ${f(totals.median)} / ${f(totals.p95)} / ${f(totals.longest)}`);
  console.log(
    `  first run   ${f(clickToFile(first))} (render ${f(first.renderMs)}, encode ${f(first.encodeMs)}, hand-over ${f(first.handOverMs)}, write ${f(first.writeMs)}; pictures decoded for the first time)`,
  );
  console.log(`  save dialog open until answered (typing the path): median ${f(stats(measured.map((run) => run.dialogMs)).median)}`);
}

export async function appIntakeFigures() {
  await withApp([], async ({ browser }, profile) => {
    await inPage(
      browser,
      `window.__photos = [];
       for (let i = 0; i < 10; i++) window.__photos.push(new File([await photo(6000, 4000, i, 'image/jpeg', 0.92)], 'photo' + i + '.jpg', { type: 'image/jpeg' }));`,
    );
    const { result, baseline, peak } = await withPeakMemory(() =>
      inPage(
        browser,
        `const transfer = new DataTransfer();
         for (const file of window.__photos) transfer.items.add(file);
         const count = () => document.querySelectorAll('.image-item__picture').length;
         const started = performance.now();
         let totalMs = 0;
         const taken = () => new Promise((done) => { const check = () => (count() >= 10 ? done() : setTimeout(check, 20)); check(); }).then(() => (totalMs = performance.now() - started));
         const frames = framesDuring(taken, ${SETTLE_MS});
         document.getElementById('board').dispatchEvent(new DragEvent('drop', { bubbles: true, cancelable: true, dataTransfer: transfer, clientX: innerWidth / 2, clientY: innerHeight / 2 }));
         return { frames: await frames, totalMs };`,
      ),
    );
    printIntake('app', result, baseline, peak);
    // The figures count only if the ten pictures reached the board file.
    const savedPictures = () =>
      JSON.parse(readFileSync(profile.boardFile, 'utf8')).items.filter((item) => item.kind === 'image' && item.src.startsWith('data:image/')).length;
    await browser.waitUntil(() => savedPictures() === 10, {
      timeout: 60_000,
      interval: 250,
      timeoutMsg: 'the ten pictures did not reach the board file',
    });
  });
}
