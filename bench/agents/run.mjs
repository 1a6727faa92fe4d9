// Agent figures in the real app (WebKitGTK): a batch of 1,000 add_node commands and then one of
// 1,000 update_item commands on those nodes (time from the POST until the board file holds them all,
// and the frames the window drew from the POST until the file holds them and the canvas has mounted
// and drawn what they brought), and the screenshot of a 2,000-item board (time to the PNG).
//   tests/e2e/run-isolated node bench/agents/run.mjs [runs]
import { writeFileSync, mkdirSync } from 'node:fs';
import { dirname } from 'node:path';
import { setTimeout as delay } from 'node:timers/promises';
import { companionEndpoint as companion, makeProfile, projectDocument, startKorvo, waitForCompanion } from '../../tests/e2e/harness.mjs';

const runs = Number(process.argv[2] ?? 5);

const percentile = (sorted, p) => sorted[Math.min(sorted.length - 1, Math.floor((sorted.length - 1) * p))];
const summary = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return { median: percentile(sorted, 0.5), p95: percentile(sorted, 0.95), max: sorted[sorted.length - 1] };
};
const ms = (value) => `${value.toFixed(1)} ms`;

const boardItems = async () => (await (await fetch(`${companion}/api/board`)).json()).items;

async function post(payload) {
  const response = await fetch(`${companion}/api/agent/command`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify(payload),
  });
  if (!response.ok) throw new Error(`POST answered ${response.status}: ${await response.text()}`);
}

// Frame intervals drawn by the page, recorded from requestAnimationFrame.
const startFrames = (browser) =>
  browser.execute(() => {
    window.__benchFrames = [];
    let last = performance.now();
    const step = (now) => {
      window.__benchFrames.push(now - last);
      last = now;
      if (window.__benchFrames) window.__benchFrameId = requestAnimationFrame(step);
    };
    window.__benchFrameId = requestAnimationFrame(step);
  });
const stopFrames = (browser) =>
  browser.execute(() => {
    cancelAnimationFrame(window.__benchFrameId);
    const frames = window.__benchFrames;
    window.__benchFrames = null;
    return frames;
  });

/** Whether the canvas has nothing left to mount or draw. */
const canvasSettled = (browser) => browser.execute(() => !document.querySelector('[data-mounting], [data-drawing]'));

/**
 * Sends `commands` and measures the time until the board file satisfies `done` and until the
 * canvas has settled, and the frames drawn from 200 ms before the POST until both.
 */
async function measureBatch(browser, commands, done, figure) {
  await startFrames(browser);
  await delay(200);
  const started = performance.now();
  await post({ commands });
  while (!done(await boardItems())) await delay(10);
  figure.times.push(performance.now() - started);
  while (!(await canvasSettled(browser))) await delay(30);
  figure.settleTimes.push(performance.now() - started);
  figure.frames.push(...(await stopFrames(browser)));
}

const newFigure = () => ({ times: [], settleTimes: [], frames: [] });
const summaries = (figure) => ({ times: summary(figure.times), settleTimes: summary(figure.settleTimes), frames: summary(figure.frames) });

/** 1,000 add_node commands on an empty board, then 1,000 update_item commands on what they added. */
async function batchFigures(browser) {
  const adding = newFigure();
  const updating = newFigure();
  for (let run = 0; run < runs; run += 1) {
    await post({ action: 'clear_board' });
    while ((await boardItems()).length !== 0) await delay(50);
    const ids = Array.from({ length: 1000 }, (_, i) => `n${run}-${i}`);
    const nodes = ids.map((id, i) => ({ action: 'add_node', id, title: `Node ${i}`, x: (i % 40) * 260, y: Math.floor(i / 40) * 240 }));
    await measureBatch(browser, nodes, (items) => items.length >= 1000, adding);
    const updates = ids.map((id, i) => ({ action: 'update_item', id, patch: { title: `Renamed ${i}`, x: (i % 40) * 260 + 20 } }));
    await measureBatch(browser, updates, (items) => items.every((item) => item.title.startsWith('Renamed')), updating);
  }
  return { adding: summaries(adding), updating: summaries(updating) };
}

async function screenshotFigure() {
  const times = [];
  let bytes = 0;
  for (let run = 0; run < runs; run += 1) {
    const started = performance.now();
    const response = await fetch(`${companion}/api/screenshot`);
    const png = Buffer.from(await response.arrayBuffer());
    times.push(performance.now() - started);
    if (response.status !== 200 || png.readUInt32BE(0) !== 0x89504e47) throw new Error(`screenshot answered ${response.status}`);
    bytes = png.length;
  }
  return { times: summary(times), bytes };
}

function seedBoard(profile, count) {
  const items = Array.from({ length: count }, (_, i) => ({
    id: `s${i}`,
    kind: i % 2 ? 'sticky' : 'node',
    x: (i % 50) * 260,
    y: Math.floor(i / 50) * 260,
    w: 220,
    h: 200,
    title: `Card ${i}`,
    text: `Text of card ${i}`,
    bg: '#b289ef',
    color: '#b289ef',
  }));
  mkdirSync(dirname(profile.boardFile), { recursive: true });
  writeFileSync(profile.boardFile, JSON.stringify(projectDocument('Bench', items)));
}

const profile = makeProfile();
seedBoard(profile, 2000);
const app = await startKorvo(profile);
try {
  await waitForCompanion();
  const itemCount = app.browser.$('[data-testid="board-item-count"]');
  await app.browser.waitUntil(async () => (await itemCount.isExisting()) && (await itemCount.getText()) === '2000', {
    timeout: 30000,
  });
  const shot = await screenshotFigure();
  console.log(`screenshot of 2,000 items: median ${ms(shot.times.median)}, p95 ${ms(shot.times.p95)}, longest ${ms(shot.times.max)} (${shot.bytes} bytes)`);
  const batches = await batchFigures(app.browser);
  for (const [what, figure] of [['add_node', batches.adding], ['update_item', batches.updating]]) {
    console.log(`1,000 ${what} to board file: median ${ms(figure.times.median)}, p95 ${ms(figure.times.p95)}, longest ${ms(figure.times.max)}`);
    console.log(`  until the canvas has mounted and drawn them: median ${ms(figure.settleTimes.median)}, p95 ${ms(figure.settleTimes.p95)}, longest ${ms(figure.settleTimes.max)}`);
    console.log(`  frames meanwhile: median ${ms(figure.frames.median)}, p95 ${ms(figure.frames.p95)}, longest ${ms(figure.frames.max)}`);
  }
} finally {
  await app.stop();
  profile.remove();
}
