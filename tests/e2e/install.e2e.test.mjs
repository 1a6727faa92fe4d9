import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { test } from 'node:test';
import { invokeInPage, korvoBinary, makeProfile, startKorvo } from './harness.mjs';

test('an installed tree holds what desktops look for, and the installed app finds its resources', async () => {
  const prefix = mkdtempSync(join(tmpdir(), 'korvo-prefix-'));
  const profile = makeProfile();
  try {
    const installed = spawnSync('cmake', ['--install', dirname(korvoBinary), '--prefix', prefix], { encoding: 'utf8' });
    assert.equal(installed.status, 0, installed.stderr);
    for (const file of [
      'bin/korvo',
      'share/applications/korvo.desktop',
      'share/icons/hicolor/512x512/apps/korvo.png',
      'share/korvo/cli/korvo-cli.mjs',
      'share/korvo/extension/manifest.json',
    ]) {
      assert.ok(existsSync(join(prefix, file)), `${file} is installed`);
    }
    assert.match(readFileSync(join(prefix, 'share/applications/korvo.desktop'), 'utf8'), /^Exec=korvo$/m);

    // A marker only the installed tree holds shows where the synced copy came from.
    writeFileSync(join(prefix, 'share/korvo/extension/installed-marker.txt'), 'installed tree');
    const app = await startKorvo(profile, { binary: join(prefix, 'bin/korvo') });
    try {
      const folder = await invokeInPage(app.browser, 'get_extension_folder_path');
      assert.equal(folder.status, 200, JSON.stringify(folder.body));
      assert.equal(folder.body, join(profile.appData, 'Korvo-Browser-Extension'));
      assert.equal(readFileSync(join(folder.body, 'installed-marker.txt'), 'utf8'), 'installed tree');

      const cli = await invokeInPage(app.browser, 'install_cli_wrapper');
      assert.equal(cli.status, 200, JSON.stringify(cli.body));
      assert.equal(cli.body.isInstalled, true);
      assert.equal(cli.body.platform, 'linux');
      const launcher = join(profile.home, '.local/bin/korvo');
      assert.equal(statSync(launcher).mode & 0o777, 0o755);
      const help = spawnSync(launcher, ['--help'], { encoding: 'utf8' });
      assert.equal(help.status, 0, help.stderr);
      assert.match(help.stdout, /status/);
    } finally {
      await app.stop();
    }
  } finally {
    profile.remove();
    rmSync(prefix, { recursive: true, force: true });
  }
});
