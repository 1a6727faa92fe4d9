// The page's local mirror in the real app: it holds no inline pictures there, so a start that
// restores the board from it must never write that picture-free board over the board file.
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync, renameSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { setTimeout as delay } from 'node:timers/promises';
import { test } from 'node:test';
import { PNG } from 'pngjs';
import { boardDocument, makeProfile, startKorvo, typeIntoSticky } from './harness.mjs';

/** The picture the board file must keep: a 32×32 PNG of varied pixels. */
function pictureBase64() {
  const png = new PNG({ width: 32, height: 32 });
  for (let i = 0; i < png.data.length; i++) png.data[i] = (i * 37) % 251;
  return PNG.sync.write(png).toString('base64');
}

const mirroredItems = (browser) => browser.execute(() => localStorage.getItem('korvo_board_items') ?? '');

async function statusAfterLoading(browser) {
  const status = await browser.$('[data-testid="board-status"]');
  await browser.waitUntil(async () => (await status.getText()) !== 'Loading board…', { timeout: 20000 });
  return status.getText();
}

test('a start whose board file is missing at load time leaves the board file and its picture untouched', async () => {
  const profile = makeProfile();
  try {
    const picture = pictureBase64();
    const board = boardDocument('Picture board', 1);
    const photo = { id: 'photo', kind: 'image', x: 0, y: 300, w: 120, h: 120, src: `data:image/png;base64,${picture}` };
    board.items.push(photo);
    board.boards[0].items = board.items;
    mkdirSync(profile.appData, { recursive: true });
    writeFileSync(profile.boardFile, JSON.stringify(board, null, 2));

    // A first session writes the mirror (without the picture) and the board file (with it).
    let app = await startKorvo(profile);
    await typeIntoSticky(app.browser, ' one');
    await app.browser.keys(['Escape']);
    await app.browser.waitUntil(async () => readFileSync(profile.boardFile, 'utf8').includes('Note 0 one'), { timeout: 10000 });
    const mirrored = await mirroredItems(app.browser);
    assert.ok(mirrored.includes('"id":"photo"') && !mirrored.includes(picture), mirrored);
    await app.stop();
    const saved = readFileSync(profile.boardFile);
    assert.ok(saved.includes(picture));

    // The second start finds no board file (as with a folder not yet there), so the board comes
    // from the mirror; the file is back before the user's next edit.
    const away = join(profile.home, 'board-away.json');
    renameSync(profile.boardFile, away);
    app = await startKorvo(profile);
    try {
      const status = await statusAfterLoading(app.browser);
      await (await app.browser.$('[data-id="photo"]')).waitForExist({ timeout: 20000 });
      renameSync(away, profile.boardFile);
      await typeIntoSticky(app.browser, ' two');
      await app.browser.keys(['Escape']);
      // The save ran (it writes the mirror first); a board-file write would follow within moments.
      await app.browser.waitUntil(async () => (await mirroredItems(app.browser)).includes('Note 0 one two'), { timeout: 10000 });
      await delay(2000);
      assert.ok(readFileSync(profile.boardFile).equals(saved), 'the board file was rewritten');
      assert.match(status, /^Board file not loaded: /);
    } finally {
      await app.stop();
    }
    // Closing the window writes the pending save; the board file still holds the picture.
    assert.ok(readFileSync(profile.boardFile).equals(saved), 'the board file was rewritten on close');
  } finally {
    profile.remove();
  }
});
