// Start-up figures: time from exec to the first painted frame, and the resident memory of the
// whole process tree (app, web process, network process) once painted, for Korvo and for a bare
// WebKitGTK window, alternating runs in one session. Needs a display (run it under xvfb-run).
// Korvo's first paint is the frame after the editor's first render (chrome included) reached the
// document; the bare window's is the frame after its empty page's load event. Korvo's log line also
// carries the page's own milestones, whose medians are printed to tell script, render and frame apart.
//
//   node bench/startup/measure.mjs [runs]     (KORVO_BUILD selects the build folder, default build/)
import { spawn } from "node:child_process";
import { mkdtempSync, readFileSync, readdirSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";

const root = resolve(import.meta.dirname, "../..");
const build = process.env.KORVO_BUILD ?? join(root, "build");
const runs = Number(process.argv[2] ?? 7);
const subjects = {
  korvo: join(build, "korvo-desktop"),
  "bare webview": join(build, "bench/startup/bare_webview"),
};

function childrenOf(pid) {
  const children = [];
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      const parent = Number(
        stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1],
      );
      if (parent === pid) children.push(Number(entry));
    } catch {
      // the process ended while we looked
    }
  }
  return children;
}

function residentKiB(pid) {
  let total = 0;
  try {
    const status = readFileSync(`/proc/${pid}/status`, "utf8");
    total += Number(/VmRSS:\s+(\d+)/.exec(status)?.[1] ?? 0);
  } catch {
    return 0;
  }
  for (const child of childrenOf(pid)) total += residentKiB(child);
  return total;
}

function descendantsOf(pid) {
  return childrenOf(pid).flatMap((child) => [child, ...descendantsOf(child)]);
}

const alive = (pid) => {
  try {
    process.kill(pid, 0);
    return true;
  } catch {
    return false;
  }
};

// The web and network processes outlive the app by a moment and still write into the profile's
// cache; removing the profile before they have gone fails with ENOTEMPTY.
async function removeWhenGone(pids, folder) {
  for (let waited = 0; pids.some(alive) && waited < 10000; waited += 50)
    await new Promise((r) => setTimeout(r, 50));
  rmSync(folder, {
    recursive: true,
    force: true,
    maxRetries: 10,
    retryDelay: 100,
  });
}

function runOnce(binary) {
  const home = mkdtempSync(join(tmpdir(), "korvo-startup-"));
  const env = {
    ...process.env,
    HOME: home,
    XDG_DATA_HOME: join(home, "data"),
    XDG_CONFIG_HOME: join(home, "config"),
    XDG_CACHE_HOME: join(home, "cache"),
    GSETTINGS_BACKEND: "memory",
    WEBKIT_DISABLE_DMABUF_RENDERER: "1",
    WEBKIT_SKIA_ENABLE_CPU_RENDERING: "1",
    NO_AT_BRIDGE: "1",
  };
  return new Promise((done, fail) => {
    const started = process.hrtime.bigint();
    const child = spawn(binary, [], {
      env,
      stdio: ["ignore", "pipe", "inherit"],
    });
    let output = "";
    const timer = setTimeout(() => {
      child.kill("SIGKILL");
      fail(new Error(`${binary} did not paint within 60 s`));
    }, 60000);
    child.stdout.on("data", (chunk) => {
      output += chunk;
      if (!output.includes("First paint")) return;
      const milliseconds = Number(process.hrtime.bigint() - started) / 1e6;
      const milestones = Object.fromEntries(
        [
          ...(/First paint \(([^)]*) ms\)/.exec(output)?.[1] ?? "").matchAll(
            /([\w-]+) (\d+)/g,
          ),
        ].map(([, name, at]) => [name, Number(at)]),
      );
      child.stdout.removeAllListeners("data");
      // Let the processes settle before reading their memory.
      setTimeout(() => {
        const kib = residentKiB(child.pid);
        const helpers = descendantsOf(child.pid);
        clearTimeout(timer);
        child.kill("SIGTERM");
        child.once("exit", () => {
          removeWhenGone(helpers, home).then(
            () => done({ milliseconds, mib: kib / 1024, milestones }),
            fail,
          );
        });
      }, 1500);
    });
  });
}

const median = (values) =>
  [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const results = Object.fromEntries(
  Object.keys(subjects).map((name) => [name, []]),
);
for (let run = 0; run < runs; run += 1) {
  for (const [name, binary] of Object.entries(subjects))
    results[name].push(await runOnce(binary));
}
for (const [name, samples] of Object.entries(results)) {
  const time = median(samples.map((sample) => sample.milliseconds));
  const memory = median(samples.map((sample) => sample.mib));
  console.log(
    `${name.padEnd(14)} first paint ${time.toFixed(0).padStart(5)} ms   resident ${memory.toFixed(1)} MiB`,
  );
}
const korvo = results.korvo;
const stepNames = Object.keys(korvo[0].milestones);
if (stepNames.length > 0) {
  const steps = stepNames.map(
    (name) =>
      `${name} ${median(korvo.map((sample) => sample.milestones[name] ?? Number.NaN))}`,
  );
  console.log(
    `korvo's page, ms after its navigation started (medians): ${steps.join(", ")}`,
  );
}
const bare = results["bare webview"];
const ratio = (pick) => median(korvo.map(pick)) / median(bare.map(pick));
console.log(
  `ratio          first paint ${ratio((s) => s.milliseconds).toFixed(2)}×   resident ${ratio((s) => s.mib).toFixed(2)}×`,
);
