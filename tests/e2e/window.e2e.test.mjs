import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import { korvoBinary, makeProfile, profileEnvironment, startKorvo } from './harness.mjs';

test('the window opens at 1440×900, keeps its minimum, and comes back where it was closed', async () => {
  const profile = makeProfile();
  try {
    let app = await startKorvo(profile);
    const first = await app.browser.getWindowRect();
    assert.equal(first.width, 1440);
    assert.equal(first.height, 900);

    await app.browser.setWindowRect(null, null, 400, 300);
    const clamped = await app.browser.getWindowRect();
    assert.ok(clamped.width >= 900 && clamped.height >= 600, `shrunk to ${clamped.width}×${clamped.height}`);

    await app.browser.setWindowRect(120, 90, 1010, 705);
    const moved = await app.browser.getWindowRect();
    await app.stop();

    const saved = JSON.parse(readFileSync(profile.windowStateFile, 'utf8'));
    assert.equal(saved.width, moved.width);
    assert.equal(saved.height, moved.height);

    app = await startKorvo(profile);
    const restored = await app.browser.getWindowRect();
    await app.stop();
    assert.deepEqual(
      { width: restored.width, height: restored.height, x: restored.x, y: restored.y },
      { width: moved.width, height: moved.height, x: moved.x, y: moved.y },
    );
  } finally {
    profile.remove();
  }
});

test('without a display the app says why and exits with a failure status', () => {
  const profile = makeProfile();
  try {
    const environment = profileEnvironment(profile);
    delete environment.DISPLAY;
    delete environment.WAYLAND_DISPLAY;
    const result = spawnSync(korvoBinary, [], { env: environment, encoding: 'utf8', timeout: 20000 });
    assert.notEqual(result.status, 0);
    assert.match(result.stderr, /^error while running Korvo desktop application: /m);
  } finally {
    profile.remove();
  }
});
