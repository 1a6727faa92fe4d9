// Measures the canvas gestures against a pan of the same board in the same run: dragging a
// 500-item selection on a 10,000-item board at 100 %, a marquee sweeping the board at fit zoom, and
// the preview of a 5,000-sample freehand stroke (its last 500 samples against its first 500).
// The drag is counted from its press, with STILL_FRAMES (default 5) frames before the pointer passes
// the drag threshold, and again from its first moved frame alone; a click on the selection (a press
// released after the same still frames) is counted from its press too.
//
//   cd editor && node ../bench/canvas/gestures.mjs [items, default 10000]
//   ENGINE=webkit xvfb-run -a node ../bench/canvas/gestures.mjs    measures WebKitGTK instead

import { frameStats as stats, servePage } from './servePage.mjs';

const count = Number(process.argv[2] ?? 10000);
const FRAMES = Number(process.env.FRAMES ?? 120);
const STROKE_FRAMES = 500;

const served = await servePage('gestures.html');

const ms = (value) => value.toFixed(1).padStart(6);
const line = (name, s, reference) =>
  console.log(`${name.padEnd(34)} ${ms(s.median)} ${ms(s.p95)} ${ms(s.longest)}${reference ? `   ${(s.median / reference.median).toFixed(2)}× / ${(s.p95 / reference.p95).toFixed(2)}×` : ''}`);

try {
  const page = await served.open({ width: 1280, height: 800 });
  await page.goto(`${served.url}?n=${count}&still=${process.env.STILL_FRAMES ?? 5}`);
  await page.waitForFunction(() => window.gestureBench?.ready === true, null, { timeout: 300_000 });
  const measure = async (scenario, frames) => {
    await page.waitForTimeout(600);
    return page.evaluate(([s, f]) => window.gestureBench.measure(s, f), [scenario, frames]);
  };

  console.log(`${served.engine}, ${count} items: frame intervals in ms (median, p95, longest), and median / p95 against the pan`);
  await page.evaluate(() => window.gestureBench.fit(false));
  // Items arriving over the first frames after the load would be counted against the pan.
  await measure('pan', FRAMES);
  const pan = stats(await measure('pan', FRAMES));
  line('pan at 100 %', pan);
  const drag = await measure('drag', FRAMES);
  const pressFrames = await page.evaluate(() => window.gestureBench.pressFrames);
  line('drag of 500 selected items', stats(drag), pan);
  line('  the same from its first move', stats(drag.slice(pressFrames)), pan);
  line('click on the selection (30 frames)', stats(await measure('click', 30)), pan);

  await page.evaluate(() => window.gestureBench.fit(true));
  const fitZoom = await page.evaluate(() => window.gestureBench.zoom());
  const fitPan = stats(await measure('pan', FRAMES));
  line(`pan at fit (zoom ${fitZoom.toFixed(3)})`, fitPan);
  line('marquee growing across the board', stats(await measure('marquee', FRAMES)), fitPan);

  await page.evaluate(() => window.gestureBench.fit(false));
  const stroke = await measure('stroke', STROKE_FRAMES);
  const first = stats(stroke.slice(0, 50));
  const last = stats(stroke.slice(-50));
  line('stroke, first 500 samples', first);
  line('stroke, last 500 samples', last, first);
  await page.close();
} finally {
  await served.close();
}
