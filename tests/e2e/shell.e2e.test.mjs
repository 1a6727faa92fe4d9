import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { after, before, describe, test } from 'node:test';
import { boardDocument, invokeInPage, makeProfile, startKorvo } from './harness.mjs';

describe('the shell and its bridge', () => {
  const profile = makeProfile();
  let app;

  before(async () => {
    app = await startKorvo(profile);
  });
  after(async () => {
    await app?.stop();
    profile.remove();
  });

  test('the page loads from the embedded files under the production policy', async () => {
    const { browser } = app;
    assert.equal(await browser.getTitle(), 'Korvo - Visual Moodboard & Infinite Canvas');
    assert.match(await browser.getUrl(), /^korvo:\/\/localhost\//);
    const page = await browser.execute(() => ({
      background: getComputedStyle(document.body).backgroundColor,
      styleNonce: document.querySelector('style')?.nonce ?? '',
      native: window.__korvoNative?.platform,
    }));
    // The entry page's own style element only applies because the shell admitted it by nonce.
    assert.equal(page.background, 'rgb(9, 9, 11)');
    assert.ok(page.styleNonce.length > 0);
    assert.equal(page.native, 'linux');

    const injected = await browser.execute(() => {
      const style = document.createElement('style');
      style.textContent = 'body { background: rgb(255, 0, 0) !important; }';
      document.head.append(style);
      const background = getComputedStyle(document.body).backgroundColor;
      style.remove();
      return background;
    });
    assert.equal(injected, 'rgb(9, 9, 11)', 'an injected style element must be refused');

    const outsideFetch = await browser.executeAsync((done) => {
      fetch('https://example.com/').then(() => done('reached'), () => done('refused'));
    });
    assert.equal(outsideFetch, 'refused');
  });

  test('the bridge refuses unknown commands and bad arguments before running anything', async () => {
    const unknown = await invokeInPage(app.browser, 'remove_everything', {});
    assert.equal(unknown.status, 404);
    const missing = await invokeInPage(app.browser, 'save_board_state', {});
    assert.equal(missing.status, 400);
    assert.match(missing.body, /save_board_state/);
    assert.match(missing.body, /jsonContent/);
    assert.equal(existsSync(profile.boardFile), false);
    const refused = await invokeInPage(app.browser, 'save_board_state', { jsonContent: '{"schemaVersion":"1.0.1"}' });
    assert.equal(refused.status, 400);
    assert.match(refused.body, /^Storage error: /);
  });

  test('a board sent through the bridge lands in the board file', async () => {
    const text = JSON.stringify(boardDocument('Bridge board', 3), null, 2);
    const saved = await invokeInPage(app.browser, 'save_board_state', { jsonContent: text });
    assert.equal(saved.status, 200);
    assert.equal(saved.body.success, true);
    assert.equal(readFileSync(profile.boardFile, 'utf8'), text);
    const loaded = await invokeInPage(app.browser, 'load_board_state');
    assert.deepEqual(loaded.body, { content: text, revision: 0, isRecovered: false });
  });

  test('the save dialog opens with the suggested path and answers the choice, or null when cancelled', async () => {
    const folder = join(profile.home, 'Exports');
    mkdirSync(folder, { recursive: true });
    const options = { defaultPath: join(folder, 'Board.png'), filters: [{ name: 'PNG', extensions: ['png'] }] };
    // Answers the dialog with a key once it is on screen, while the page waits for its reply.
    const xdotool = (...args) => promisify(execFile)('xdotool', args, { timeout: 20000 });
    const answerWith = async (key) => {
      const { stdout } = await xdotool('search', '--sync', '--onlyvisible', '--name', '^Save$');
      const window = stdout.trim().split('\n')[0];
      await xdotool('windowfocus', '--sync', window);
      await xdotool('key', '--delay', '100', key);
    };
    for (const [key, expected] of [
      ['Return', options.defaultPath],
      ['Escape', null],
    ]) {
      const [reply] = await Promise.all([
        invokeInPage(app.browser, 'plugin:dialog|save', { options }),
        answerWith(key),
      ]);
      assert.deepEqual(reply, { status: 200, body: expected }, key);
    }
  });

  test('an outside https navigation is refused', async () => {
    const { browser } = app;
    await browser.execute(() => {
      window.location.href = 'https://example.com/';
    });
    await new Promise((done) => setTimeout(done, 1500));
    assert.match(await browser.getUrl(), /^korvo:\/\/localhost\//);
  });
});

describe('start-up with a board file', () => {
  test('a restart loads the saved board, and a damaged board file is recovered from its backup', async () => {
    const profile = makeProfile();
    try {
      mkdirSync(profile.appData, { recursive: true });
      writeFileSync(profile.boardFile, JSON.stringify(boardDocument('Saved board', 4)));
      let app = await startKorvo(profile);
      await app.browser.waitUntil(async () => (await app.browser.$('[data-testid="board-title"]').isExisting()), {
        timeout: 20000,
      });
      assert.equal(await app.browser.$('[data-testid="board-title"]').getText(), 'Saved board');
      assert.equal(await app.browser.$('[data-testid="board-item-count"]').getText(), '4');
      await app.stop();

      writeFileSync(join(profile.appData, 'korvo_board_v1.bak.1'), JSON.stringify(boardDocument('Backup board', 2)));
      writeFileSync(profile.boardFile, '{"schemaVersion": "1.0.0", "id": "half');
      app = await startKorvo(profile);
      await app.browser.waitUntil(async () => (await app.browser.$('[data-testid="board-title"]').isExisting()), {
        timeout: 20000,
      });
      assert.equal(await app.browser.$('[data-testid="board-title"]').getText(), 'Backup board');
      await app.stop();
      const quarantined = readdirSync(profile.appData).filter((name) => /^korvo_board_v1\.corrupt\.\d+$/.test(name));
      assert.equal(quarantined.length, 1);
      assert.equal(JSON.parse(readFileSync(profile.boardFile, 'utf8')).title, 'Backup board');
    } finally {
      profile.remove();
    }
  });
});
