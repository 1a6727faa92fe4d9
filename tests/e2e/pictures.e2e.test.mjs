// Pictures in and out of the real app, with real X input: an image pasted from the X clipboard,
// and exports saved through the system save dialog.
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { setTimeout as delay } from 'node:timers/promises';
import { test } from 'node:test';
import { exportAs, openExportDialog, windowNamed, xdotool } from './exportDialog.mjs';
import { makeProfile, projectDocument, startKorvo } from './harness.mjs';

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
  assert.equal(bytes.subarray(1, 4).toString(), 'PNG');
  return { width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20) };
}

const note = (id, x, y, bg) => ({ id, kind: 'sticky', x, y, w: 200, h: 200, text: '', bg });
// Bounding box (0, 0)–(600, 300) grown by 60: 720 × 420 units, exported at 2×.
const EXPORT_BOARD = [note('a', 0, 0, '#ff0000'), note('b', 400, 100, '#0000ff')];

/** Runs `body` against the app started on a board file holding `items`. */
async function withApp(title, items, body) {
  const profile = makeProfile();
  try {
    mkdirSync(profile.appData, { recursive: true });
    writeFileSync(profile.boardFile, JSON.stringify(projectDocument(title, items)));
    const app = await startKorvo(profile);
    try {
      await body(app, profile);
    } finally {
      await app.stop();
    }
  } finally {
    profile.remove();
  }
}

/** Exports the whole board in `format` through the Export dialog, saving it as `target`. */
async function exportThroughDialog(browser, format, target) {
  await (await browser.$('[data-id="a"]')).waitForExist({ timeout: 20000 });
  await openExportDialog(browser);
  await exportAs(browser, format, target);
}

test('an image pasted from the X clipboard becomes an image item in the board file', async () => {
  await withApp('Paste board', [], async (app, profile) => {
    const picture = join(profile.home, 'pasted.png');
    execFileSync('convert', ['-size', '64x48', 'xc:#3366cc', `png:${picture}`]);
    // xclip keeps serving the clipboard from the background until another owner takes it.
    const clip = spawn('xclip', ['-selection', 'clipboard', '-t', 'image/png', '-i', picture], { stdio: 'ignore' });
    try {
      await (await app.browser.$('#board')).waitForExist({ timeout: 20000 });
      const window = await windowNamed('^Korvo');
      xdotool('windowfocus', '--sync', window);
      // A click on empty canvas gives the page the keyboard, as a user's would.
      xdotool('mousemove', '--window', window, '600', '400', 'click', '1');
      xdotool('key', '--clearmodifiers', 'ctrl+v');
      const pasted = (item) => item.kind === 'image' && item.w === 64 && item.h === 48;
      let item;
      await app.browser.waitUntil(() => (item = JSON.parse(readFileSync(profile.boardFile, 'utf8')).items.find(pasted)), {
        timeout: 30000,
        timeoutMsg: 'no image item in the board file',
      });
      // This webview answers PNG when asked for WebP: the picture is stored as the JPEG it falls
      // back to, and its bytes are JPEG too.
      const [, type, data] = /^data:(image\/[a-z]+);base64,(.*)$/.exec(item.src);
      assert.equal(type, 'image/jpeg');
      assert.deepEqual([...Buffer.from(data, 'base64').subarray(0, 3)], [0xff, 0xd8, 0xff]);
    } finally {
      clip.kill();
    }
  });
});

test('a PNG export goes through the dialog and the system save dialog into the chosen file', async () => {
  await withApp('Export board', EXPORT_BOARD, async (app, profile) => {
    const target = join(profile.home, 'chosen.png');
    await exportThroughDialog(app.browser, 'png', target);
    assert.deepEqual(pngSize(await waitForFile(target)), { width: 1440, height: 840 });
  });
});

test('a video export is saved where the user chooses as a VP9 WebM of the picture’s size', async () => {
  await withApp('Video board', EXPORT_BOARD, async (app, profile) => {
    // The native writer takes no video: the page's own download asks where to save it.
    const target = join(profile.home, 'chosen.webm');
    await exportThroughDialog(app.browser, 'webm', target);
    await waitForFile(target, 120000);
    const probe = execFileSync('ffprobe', ['-v', 'error', '-select_streams', 'v:0', '-show_entries', 'stream=codec_name,width,height', '-of', 'json', target], {
      encoding: 'utf8',
    });
    assert.deepEqual(JSON.parse(probe).streams[0], { codec_name: 'vp9', width: 1440, height: 840 });
  });
});
