// Pictures in and out of the real app, with real X input: an image pasted from the X clipboard,
// and exports saved through the system save dialog.
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import {
  existsSync,
  mkdirSync,
  readFileSync,
  statSync,
  writeFileSync,
} from "node:fs";
import { join } from "node:path";
import { setTimeout as delay } from "node:timers/promises";
import { test } from "node:test";
import { makeProfile, projectDocument, startKorvo } from "./harness.mjs";

const xdotool = (...args) =>
  execFileSync("xdotool", args, { encoding: "utf8", timeout: 30000 }).trim();

/** The id of the first window whose name matches, waiting for it to appear. */
async function windowNamed(pattern, timeout = 30000) {
  const started = Date.now();
  while (Date.now() - started < timeout) {
    try {
      const found = xdotool("search", "--onlyvisible", "--name", pattern);
      if (found) return found.split("\n")[0];
    } catch {
      // no such window yet
    }
    await delay(200);
  }
  throw new Error(`no window named ${pattern}`);
}

/** Types a full path into the focused save dialog and confirms it. */
async function answerSaveDialog(path) {
  const dialog = await windowNamed("^Save$");
  xdotool("windowfocus", "--sync", dialog);
  await delay(500);
  xdotool("key", "--clearmodifiers", "ctrl+a");
  xdotool("type", "--delay", "15", path);
  xdotool("key", "Return");
}

async function waitForFile(path, timeout = 60000) {
  const started = Date.now();
  while (Date.now() - started < timeout) {
    if (existsSync(path) && statSync(path).size > 0) {
      await delay(300); // let the writer finish
      return readFileSync(path);
    }
    await delay(200);
  }
  throw new Error(`${path} was not written`);
}

function pngSize(bytes) {
  assert.equal(bytes.subarray(1, 4).toString(), "PNG");
  return { width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20) };
}

const note = (id, x, y, bg) => ({
  id,
  kind: "sticky",
  x,
  y,
  w: 200,
  h: 200,
  text: "",
  bg,
});
// Bounding box (0, 0)–(600, 300) grown by 60: 720 × 420 units, exported at 2×.
const EXPORT_BOARD = [
  note("a", 0, 0, "#ff0000"),
  note("b", 400, 100, "#0000ff"),
];

function seed(profile, title, items) {
  mkdirSync(profile.appData, { recursive: true });
  writeFileSync(
    profile.boardFile,
    JSON.stringify(projectDocument(title, items)),
  );
}

async function exportThroughDialog(browser, format) {
  await (await browser.$('button[aria-label="Menu"]')).click();
  await (await browser.$('[role="menu"] button[aria-label="Export"]')).click();
  const matchView = await browser.$("label*=Match current viewport only");
  await matchView.waitForExist({ timeout: 10000 });
  await matchView.click();
  await (await browser.$(`button[data-format="${format}"]`)).click();
}

test("an image pasted from the X clipboard becomes an image item in the board file", async () => {
  const profile = makeProfile();
  const picture = join(profile.home, "pasted.png");
  execFileSync("convert", ["-size", "64x48", "xc:#3366cc", `png:${picture}`]);
  // xclip keeps serving the clipboard from the background until another owner takes it.
  const clip = spawn(
    "xclip",
    ["-selection", "clipboard", "-t", "image/png", "-i", picture],
    { stdio: "ignore" },
  );
  try {
    seed(profile, "Paste board", []);
    const app = await startKorvo(profile);
    try {
      await (await app.browser.$("#board")).waitForExist({ timeout: 20000 });
      const window = await windowNamed("^Korvo");
      xdotool("windowfocus", "--sync", window);
      // A click on empty canvas gives the page the keyboard, as a user's would.
      xdotool("mousemove", "--window", window, "600", "400", "click", "1");
      xdotool("key", "--clearmodifiers", "ctrl+v");
      await app.browser.waitUntil(
        () => {
          const items = JSON.parse(
            readFileSync(profile.boardFile, "utf8"),
          ).items;
          return items.some(
            (item) =>
              item.kind === "image" &&
              /^data:image\/(webp|jpeg);base64,/.test(item.src) &&
              item.w === 64 &&
              item.h === 48,
          );
        },
        { timeout: 30000, timeoutMsg: "no image item in the board file" },
      );
    } finally {
      await app.stop();
    }
  } finally {
    clip.kill();
    profile.remove();
  }
});

test("a PNG export goes through the dialog and the system save dialog into the chosen file", async () => {
  const profile = makeProfile();
  try {
    seed(profile, "Export board", EXPORT_BOARD);
    const app = await startKorvo(profile);
    try {
      await (
        await app.browser.$('[data-id="a"]')
      ).waitForExist({ timeout: 20000 });
      await exportThroughDialog(app.browser, "png");
      const target = join(profile.home, "chosen.png");
      await answerSaveDialog(target);
      assert.deepEqual(pngSize(await waitForFile(target)), {
        width: 1440,
        height: 840,
      });
    } finally {
      await app.stop();
    }
  } finally {
    profile.remove();
  }
});

test("a video export is saved where the user chooses as a VP9 WebM of the picture’s size", async () => {
  const profile = makeProfile();
  try {
    seed(profile, "Video board", EXPORT_BOARD);
    const app = await startKorvo(profile);
    try {
      await (
        await app.browser.$('[data-id="a"]')
      ).waitForExist({ timeout: 20000 });
      await exportThroughDialog(app.browser, "webm");
      // The native writer takes no video files: the page's download asks where to save it.
      const target = join(profile.home, "chosen.webm");
      await answerSaveDialog(target);
      await waitForFile(target);
      const probe = JSON.parse(
        execFileSync(
          "ffprobe",
          [
            "-v",
            "error",
            "-select_streams",
            "v:0",
            "-show_entries",
            "stream=codec_name,width,height",
            "-of",
            "json",
            target,
          ],
          {
            encoding: "utf8",
          },
        ),
      );
      assert.deepEqual(probe.streams[0], {
        codec_name: "vp9",
        width: 1440,
        height: 840,
      });
    } finally {
      await app.stop();
    }
  } finally {
    profile.remove();
  }
});
