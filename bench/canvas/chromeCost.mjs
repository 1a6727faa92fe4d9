// What the interface around the canvas costs a frame: the editor's canvas alone against the whole
// editor (dock, bars, the mascot following the pointer, the layers panel open), in one page of one
// window, remounted in turns. Each round measures the canvas alone, the editor, the editor, the
// canvas alone (so a load that rises or falls through a round weighs on both alike), every pan and
// zoom of run.mjs at every view. On a shared machine the load changes from minute to minute; runs of
// the two pages one after the other compared mostly that. Beside the frame intervals it reports the
// processor time the browser's processes spent a frame, which waiting for a busy processor does not
// lengthen.
//
//   cd editor && node ../bench/canvas/chromeCost.mjs [items, default 10000]
//   ENGINE=webkit xvfb-run -a node ../bench/canvas/chromeCost.mjs ...    WebKitGTK (MiniBrowser)
//   ROUNDS (default 4), FRAMES per measurement (default 120), PLACES=100%,10%,fit (the default)

import { descendantStats } from './processTree.mjs';
import { frameStats, servePage } from './servePage.mjs';

const TICKS_PER_SECOND = 100;

/** Processor time in ms spent so far by every process below this one (the browser and its helpers). */
function descendantsCpuMs() {
  const ticks = descendantStats().reduce((sum, fields) => sum + Number(fields[11]) + Number(fields[12]), 0);
  return (ticks * 1000) / TICKS_PER_SECOND;
}

const count = Number(process.argv[2] ?? 10000);
const ROUNDS = Number(process.env.ROUNDS ?? 4);
const FRAMES = Number(process.env.FRAMES ?? 120);
const PLACES = (process.env.PLACES ?? '100%,10%,fit').split(',');
const ORDER = [false, true, true, false];

const served = await servePage('index.html', { ports: [41600, 41699] });
const page = await served.open({ width: 1600, height: 1000 });
const idle = () => page.waitForFunction(() => window.canvasBench.idle(), null, { timeout: 300_000 });
const ms = (value) => value.toFixed(1).padStart(6);
const cell = (s) => `${ms(s.median)}/${ms(s.p95)}/${ms(s.longest)}`;

try {
  await page.goto(`${served.url}?n=${count}&mode=real`);
  await page.waitForFunction(() => window.canvasBench !== undefined, null, { timeout: 300_000 });
  await idle();
  /** Frame intervals by measurement ("pan@100%") and page ("canvas" or "editor"), pooled over rounds. */
  const pooled = new Map();
  const roundMedians = [];
  for (let round = 0; round < ROUNDS; round++) {
    const medians = new Map();
    for (const withChrome of ORDER) {
      const which = withChrome ? 'editor' : 'canvas';
      await page.evaluate((on) => window.canvasBench.mountChrome(on), withChrome);
      for (const where of PLACES) {
        await page.evaluate((w) => window.canvasBench.show(w), where);
        await idle();
        await page.waitForTimeout(400);
        for (const kind of ['pan', 'zoom']) {
          const key = `${kind}@${where}`;
          const cpuBefore = descendantsCpuMs();
          const intervals = await page.evaluate(([k, f]) => window.canvasBench.measure(k, f), [kind, FRAMES]);
          const cpu = descendantsCpuMs() - cpuBefore;
          await idle();
          await page.waitForTimeout(200);
          const byPage = pooled.get(key) ?? { canvas: [], editor: [], cpu: { canvas: 0, editor: 0 } };
          byPage[which].push(...intervals);
          byPage.cpu[which] += cpu;
          pooled.set(key, byPage);
          const m = medians.get(key) ?? { canvas: [], editor: [] };
          m[which].push(frameStats(intervals).median);
          medians.set(key, m);
        }
      }
    }
    roundMedians.push(medians);
  }

  console.log(`${served.engine} 1600×1000, ${count} items, ${ROUNDS} rounds of canvas/editor/editor/canvas, ${FRAMES} frames each`);
  console.log('Each round: editor median ÷ canvas median (both measurements of each page pooled)');
  for (const key of pooled.keys()) {
    const ratios = roundMedians.map((m) => {
      const { canvas, editor } = m.get(key);
      const mean = (list) => list.reduce((a, b) => a + b, 0) / list.length;
      return (mean(editor) / mean(canvas)).toFixed(2);
    });
    console.log(`  ${key.padEnd(10)} ${ratios.join('  ')}`);
  }
  console.log('All rounds pooled: frame intervals as median / p95 / longest in ms, canvas alone | whole editor | ratio of medians;');
  console.log('then processor ms a frame, canvas alone | whole editor | ratio');
  for (const [key, { canvas, editor, cpu }] of pooled) {
    const c = frameStats(canvas);
    const e = frameStats(editor);
    const cpuCanvas = cpu.canvas / canvas.length;
    const cpuEditor = cpu.editor / editor.length;
    const cpuCell = `${ms(cpuCanvas)} | ${ms(cpuEditor)} | ${(cpuEditor / cpuCanvas).toFixed(2)}×`;
    console.log(`  ${key.padEnd(10)} ${cell(c)} | ${cell(e)} | ${(e.median / c.median).toFixed(2)}×    ${cpuCell}`);
  }
} finally {
  await page.close();
  await served.close();
}
