// The board save as the editor waits for it: from the page's invoke('save_board_state',
// { jsonContent }) to its answer, in the real app's webview, against the floor of the same run
// (writing the same number of bytes to a new file, one fsync and a rename, in the same folder:
// storage_bench's SaveFloor). Boards of 1, 10 and 100 MB; each figure is the median of the rounds.
// Like the floor, the timed rounds of each size follow untimed saves of the same text (storage_bench's
// kWarmSaves), so that both start from the same state: a board file and backups of that size to
// replace, and a warm page cache.
// Then the page's frames while a 20 MB board is saved `rounds` times in a row (the text already
// made), beside its frames for as long with no save: a save that held up the page, or the window's
// main thread that shows its frames, shows as long frames.
//
//   scripts/build && tests/e2e/run-isolated node bench/bridge/run.mjs [rounds]
import { spawnSync } from "node:child_process";
import { join, resolve } from "node:path";
import { makeProfile, startKorvo } from "../../tests/e2e/harness.mjs";
import { frameStats } from "../canvas/servePage.mjs";

const root = resolve(import.meta.dirname, "../..");
const build = process.env.KORVO_BUILD ?? join(root, "build");
const rounds = Number(process.argv[2] ?? 5);
const sizesMb = [1, 10, 100];
const warmSaves = 6;
const framesBoardMb = 20;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2
    ? sorted[middle]
    : (sorted[middle - 1] + sorted[middle]) / 2;
};

// SaveFloor's per-size medians (ms), written into `folder`.
function floorMs(folder) {
  const run = spawnSync(
    join(build, "bench/storage/storage_bench"),
    [
      "--benchmark_filter=^SaveFloor/",
      `--benchmark_repetitions=${rounds}`,
      "--benchmark_report_aggregates_only=true",
      "--benchmark_format=json",
    ],
    {
      env: { ...process.env, KORVO_BENCH_DIR: folder },
      encoding: "utf8",
      maxBuffer: 1 << 24,
    },
  );
  if (run.status !== 0) throw new Error(`storage_bench failed: ${run.stderr}`);
  const floors = new Map();
  for (const entry of JSON.parse(run.stdout).benchmarks) {
    if (entry.aggregate_name !== "median") continue;
    floors.set(Number(entry.run_name.split("/")[1]), entry.real_time);
  }
  return floors;
}

// A board text of about `size` MB, made in the page as window.__benchBoard.
async function makeBoardInPage(browser, size) {
  await browser.execute((megabytes) => {
    const note = (i) =>
      `{"id":"item-${i}","type":"sticky","x":${i % 4000}.5,"y":${i >> 12},"width":240,"height":160,` +
      `"color":"#b289ef","content":"<p>Note ${i} \\u2014 caf\u00e9</p>"}`;
    const parts = [];
    let length = 0;
    for (let i = 0; length < megabytes * 1e6; i += 1) {
      const part = note(i);
      parts.push(part);
      length += part.length + 1;
    }
    const now = Date.now();
    window.__benchBoard =
      `{"schemaVersion":"1.0.0","id":"bench","title":"Bench","createdAt":${now},"updatedAt":${now},` +
      `"items":[${parts.join(",")}],"connections":[]}`;
  }, size);
}

// The intervals between the page's frames while `saves` saves of window.__benchBoard run one after
// another, and for as long again with none.
async function framesDuringSaves(browser, saves) {
  return browser.executeAsync(
    (warm, count, done) => {
      const jsonContent = window.__benchBoard;
      const record = (intervals) => {
        let last = performance.now();
        let running = true;
        const tick = (now) => {
          intervals.push(now - last);
          last = now;
          if (running) requestAnimationFrame(tick);
        };
        requestAnimationFrame(tick);
        return () => (running = false);
      };
      (async () => {
        for (let round = 0; round < warm; round += 1)
          await window.__korvoInvoke("save_board_state", { jsonContent });
        const during = [];
        const stop = record(during);
        const started = performance.now();
        for (let round = 0; round < count; round += 1)
          await window.__korvoInvoke("save_board_state", { jsonContent });
        const elapsed = performance.now() - started;
        stop();
        const idle = [];
        const stopIdle = record(idle);
        await new Promise((resolve) => setTimeout(resolve, elapsed));
        stopIdle();
        done({ during, idle, elapsed });
      })().catch((error) => done({ error: String(error) }));
    },
    warmSaves,
    saves,
  );
}

// Builds a board text of about `megabytes` MB inside the page (so WebDriver carries no large
// payload) and times `rounds` saves of it through the editor's own invoke().
async function timeSaves(browser, megabytes) {
  return browser.executeAsync(
    (size, warm, count, done) => {
      const note = (i) =>
        `{"id":"item-${i}","type":"sticky","x":${i % 4000}.5,"y":${i >> 12},"width":240,"height":160,` +
        `"color":"#b289ef","content":"<p>Note ${i} \\u2014 caf\u00e9</p>"}`;
      const parts = [];
      let length = 0;
      for (let i = 0; length < size * 1e6; i += 1) {
        const part = note(i);
        parts.push(part);
        length += part.length + 1;
      }
      const now = Date.now();
      const jsonContent =
        `{"schemaVersion":"1.0.0","id":"bench","title":"Bench","createdAt":${now},"updatedAt":${now},` +
        `"items":[${parts.join(",")}],"connections":[]}`;
      const times = [];
      (async () => {
        for (let round = 0; round < warm; round += 1)
          await window.__korvoInvoke("save_board_state", { jsonContent });
        for (let round = 0; round < count; round += 1) {
          const started = performance.now();
          await window.__korvoInvoke("save_board_state", { jsonContent });
          times.push(performance.now() - started);
        }
        // The page's own share: encoding the text into memory already touched, as into the save area.
        const encoded = new Uint8Array(jsonContent.length * 3);
        encoded.fill(1);
        const encoding = [];
        for (let round = 0; round < count; round += 1) {
          const started = performance.now();
          new TextEncoder().encodeInto(jsonContent, encoded);
          encoding.push(performance.now() - started);
        }
        done({
          times,
          encoding,
          bytes: new TextEncoder().encode(jsonContent).length,
        });
      })().catch((error) => done({ error: String(error) }));
    },
    megabytes,
    warmSaves,
    rounds,
  );
}

const profile = makeProfile();
const app = await startKorvo(profile);
try {
  await app.browser.setTimeout({ script: 600000 });
  const before = floorMs(profile.appData);
  const bridge = new Map();
  for (const size of sizesMb) {
    const result = await timeSaves(app.browser, size);
    if (result.error)
      throw new Error(`save of ${size} MB failed: ${result.error}`);
    bridge.set(size, result);
  }
  await makeBoardInPage(app.browser, framesBoardMb);
  const frames = await framesDuringSaves(app.browser, rounds);
  if (frames.error)
    throw new Error(`saves of ${framesBoardMb} MB failed: ${frames.error}`);
  const after = floorMs(profile.appData);
  console.log(
    `bridge save, median of ${rounds} rounds; floor = SaveFloor median before and after`,
  );
  console.log(
    "size    bridge ms (all rounds)                    floor ms   ratio   (encoding in the page alone)",
  );
  for (const size of sizesMb) {
    const { times, encoding, bytes } = bridge.get(size);
    const floor = (before.get(size) + after.get(size)) / 2;
    const bridgeMedian = median(times);
    console.log(
      `${String(size).padStart(3)} MB  ${bridgeMedian.toFixed(1).padStart(7)} (${times.map((t) => t.toFixed(0)).join(" ")})`.padEnd(
        50,
      ) +
        `${floor.toFixed(1).padStart(7)}   ${(bridgeMedian / floor).toFixed(2)}×  [${(bytes / 1e6).toFixed(1)} MB sent]` +
        `  (${median(encoding).toFixed(1)} ms, ${(median(encoding) / floor).toFixed(2)}× the floor)`,
    );
  }
  const summary = (intervals) => {
    const { median: mid, p95, longest } = frameStats(intervals);
    return `${intervals.length} frames, median ${mid.toFixed(1)} / p95 ${p95.toFixed(1)} / longest ${longest.toFixed(1)} ms`;
  };
  console.log(
    `frames while ${rounds} saves of a ${framesBoardMb} MB board run (${frames.elapsed.toFixed(0)} ms): ${summary(frames.during)}`,
  );
  console.log(`frames for as long with no save: ${summary(frames.idle)}`);
} finally {
  await app.stop();
  profile.remove();
}
