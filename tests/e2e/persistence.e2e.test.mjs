import assert from 'node:assert/strict';
import { mkdirSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { setTimeout as delay } from 'node:timers/promises';
import { test } from 'node:test';
import { boardDocument, makeProfile, startKorvo, typeIntoSticky } from './harness.mjs';

function storedStickyText(profile) {
  const project = JSON.parse(readFileSync(profile.boardFile, 'utf8'));
  return project.items.find((item) => item.id === 'sticky-0')?.text;
}

function seedBoard(profile) {
  mkdirSync(profile.appData, { recursive: true });
  writeFileSync(profile.boardFile, JSON.stringify(boardDocument('Typing board', 1), null, 2));
}

test('an edit reaches the board file after the quiet period and survives a restart', async () => {
  const profile = makeProfile();
  try {
    seedBoard(profile);
    let app = await startKorvo(profile);
    await typeIntoSticky(app.browser, ' kept');
    await app.browser.keys(['Escape']);
    await app.browser.waitUntil(async () => storedStickyText(profile) === 'Note 0 kept', {
      timeout: 10000,
      timeoutMsg: `board file holds ${JSON.stringify(storedStickyText(profile))}`,
    });
    await app.stop();

    app = await startKorvo(profile);
    try {
      const text = await app.browser.$('[data-id="sticky-0"] .sticky-text');
      await text.waitForExist({ timeout: 20000 });
      assert.equal(await text.getText(), 'Note 0 kept');
    } finally {
      await app.stop();
    }
  } finally {
    profile.remove();
  }
});

test('an edit followed at once by closing the window is in the board file after the process ends', async () => {
  const profile = makeProfile();
  try {
    seedBoard(profile);
    const app = await startKorvo(profile);
    await typeIntoSticky(app.browser, ' closing');
    await app.browser.keys(['Escape']);
    // Close well inside the save's quiet period: only the flush on close can write it.
    await app.closeWindow();
    await app.appExited();
    await app.stop();
    assert.equal(storedStickyText(profile), 'Note 0 closing');
  } finally {
    profile.remove();
  }
});

const temporaryFiles = (profile) => readdirSync(profile.appData).filter((name) => name.includes('.tmp.'));

test('a start after a save killed half way leaves no temporary file and loads the last saved board', async () => {
  const profile = makeProfile();
  try {
    seedBoard(profile);
    const saved = readFileSync(profile.boardFile, 'utf8');
    let app = await startKorvo(profile);
    // A large save, started from the page and not waited for; the app is killed while its
    // temporary file is being written.
    await app.browser.execute(() => {
      const board = { schemaVersion: '1.0.0', id: 'big', title: 'Big', createdAt: 1, updatedAt: 1 };
      const text = JSON.stringify({ ...board, filler: 'x'.repeat(60e6) });
      window.__korvoInvoke('save_board_state', { jsonContent: text }).catch(() => undefined);
    });
    const started = Date.now();
    while (temporaryFiles(profile).length === 0 && Date.now() - started < 120000) await delay(2);
    process.kill(app.appPid(), 'SIGKILL');
    await app.appExited();
    await app.stop();
    assert.ok(temporaryFiles(profile).length > 0, 'the save ended before the kill, so nothing was left to clean');
    assert.equal(readFileSync(profile.boardFile, 'utf8'), saved);

    app = await startKorvo(profile);
    try {
      const sticky = await app.browser.$('[data-id="sticky-0"] .sticky-text');
      await sticky.waitForExist({ timeout: 20000 });
      assert.deepEqual(temporaryFiles(profile), []);
      assert.equal(readFileSync(profile.boardFile, 'utf8'), saved);
    } finally {
      await app.stop();
    }
  } finally {
    profile.remove();
  }
});

test('a large board saved from the page is in the board file byte for byte, through the save area and without it', async () => {
  const profile = makeProfile();
  try {
    // Five UTF-16 units, among them a surrogate pair; the id's length puts the first piece's end
    // (4 Mi units) between the pair's halves, which the piece path must not split.
    const pattern = 'a\u{1F600}\u00e9\u2014';
    const head = (id) => `{"schemaVersion":"1.0.0","id":"${id}","title":"Big","createdAt":1,"updatedAt":1,"filler":"`;
    const pad = (((4 * 1024 * 1024 - head('').length - 2) % pattern.length) + pattern.length) % pattern.length;
    const prefix = head('x'.repeat(pad));
    const repeats = 2_000_000;
    const app = await startKorvo(profile);
    try {
      // First through the page extension's save area, then as a page without it sends (in pieces).
      for (const [transport, unit] of [
        ['the save area', pattern],
        ['pieces', [...pattern].reverse().join('')],
      ]) {
        const expected = Buffer.from(`${prefix}${unit.repeat(repeats)}"}`, 'utf8');
        const { answer, areasGranted } = await app.browser.executeAsync(
          (start, filler, count, throughArea, done) => {
            let granted = 0;
            const host = window.__korvoSaveArea;
            if (throughArea && host) {
              const request = host.request.bind(host);
              host.request = (bytes, reply) =>
                request(bytes, (area, reason) => {
                  if (area) granted += 1;
                  reply(area, reason);
                });
            } else {
              delete window.__korvoSaveArea;
            }
            window
              .__korvoInvoke('save_board_state', { jsonContent: `${start}${filler.repeat(count)}"}` })
              .then(
                (result) => done({ answer: result, areasGranted: granted }),
                (error) => done({ answer: { error: String(error) } }),
              );
          },
          prefix,
          unit,
          repeats,
          transport === 'the save area',
        );
        assert.equal(answer.success, true, `${transport}: ${JSON.stringify(answer)}`);
        if (transport === 'the save area') assert.ok(areasGranted > 0, 'the page got no save area');
        const stored = readFileSync(profile.boardFile);
        assert.equal(stored.length, expected.length, transport);
        assert.ok(stored.equals(expected), `${transport}: the stored bytes differ from the text the page sent`);
      }
    } finally {
      await app.stop();
    }
  } finally {
    profile.remove();
  }
});
