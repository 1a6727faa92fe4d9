import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { existsSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, dirname, join } from 'node:path';
import { test } from 'node:test';
import { invokeInPage, korvoBinary, makeProfile, startKorvo } from './harness.mjs';

const digest = (file) => createHash('sha256').update(readFileSync(file)).digest('hex');

// Which file a shell started with this PATH runs for a command name.
function resolveOnPath(name, path) {
  const found = spawnSync('sh', ['-c', `command -v "$0"`, name], { encoding: 'utf8', env: { PATH: path } });
  return found.stdout.trim();
}

test('an installed tree holds what desktops look for, and the installed app finds its resources', async () => {
  const prefix = mkdtempSync(join(tmpdir(), 'korvo-prefix-'));
  const profile = makeProfile();
  try {
    const installed = spawnSync('cmake', ['--install', dirname(korvoBinary), '--prefix', prefix], { encoding: 'utf8' });
    assert.equal(installed.status, 0, installed.stderr);
    for (const file of [
      'bin/korvo-desktop',
      'libexec/korvo-app',
      'share/applications/korvo.desktop',
      'share/icons/hicolor/512x512/apps/korvo.png',
      'share/korvo/cli/korvo-cli.mjs',
      'share/korvo/extension/manifest.json',
      'lib/korvo/web-extensions/korvo-page-extension.so',
    ]) {
      assert.ok(existsSync(join(prefix, file)), `${file} is installed`);
    }
    assert.ok(!existsSync(join(prefix, 'bin/korvo')), 'the command-line name is left to the launcher');
    assert.match(readFileSync(join(prefix, 'share/applications/korvo.desktop'), 'utf8'), /^Exec=korvo-desktop$/m);

    // A marker only the installed tree holds shows where the synced copy came from.
    writeFileSync(join(prefix, 'share/korvo/extension/installed-marker.txt'), 'installed tree');
    const app = await startKorvo(profile, { binary: join(prefix, 'bin/korvo-desktop') });
    try {
      const folder = await invokeInPage(app.browser, 'get_extension_folder_path');
      assert.equal(folder.status, 200, JSON.stringify(folder.body));
      assert.equal(folder.body, join(profile.appData, 'Korvo-Browser-Extension'));
      assert.equal(readFileSync(join(folder.body, 'installed-marker.txt'), 'utf8'), 'installed tree');
      // The page extension comes from the installed tree too: the page has its save area.
      assert.equal(await app.browser.execute(() => typeof window.__korvoSaveArea?.request), 'function');
    } finally {
      await app.stop();
    }
  } finally {
    profile.remove();
    rmSync(prefix, { recursive: true, force: true });
  }
});

// Debian puts ~/.local/bin first on PATH, and users install into ~/.local: the launcher that
// "Install CLI" writes there must neither overwrite the app nor shadow the menu entry's command.
test('"Install CLI" into the folder the app was installed to leaves the app in place', async () => {
  const profile = makeProfile();
  const prefix = join(profile.home, '.local');
  try {
    const installed = spawnSync('cmake', ['--install', dirname(korvoBinary), '--prefix', prefix], { encoding: 'utf8' });
    assert.equal(installed.status, 0, installed.stderr);
    const appFile = join(prefix, 'bin/korvo-desktop');
    const appDigest = digest(appFile);

    const app = await startKorvo(profile, { binary: appFile });
    try {
      const cli = await invokeInPage(app.browser, 'install_cli_wrapper');
      assert.equal(cli.status, 200, JSON.stringify(cli.body));
      assert.equal(cli.body.isInstalled, true);
      assert.equal(cli.body.platform, 'linux');
      const launcher = join(prefix, 'bin/korvo');
      assert.equal(cli.body.installedBinPath, launcher);
      assert.equal(statSync(launcher).mode & 0o777, 0o755);
      assert.match(readFileSync(launcher, 'utf8'), /^#!\/usr\/bin\/env sh\n/);
      const help = spawnSync(launcher, ['--help'], { encoding: 'utf8' });
      assert.equal(help.status, 0, help.stderr);
      assert.match(help.stdout, /status/);
    } finally {
      await app.stop();
    }

    assert.equal(digest(appFile), appDigest, 'the app executable is untouched');
    const path = [join(prefix, 'bin'), '/usr/local/bin', '/usr/bin', '/bin'].join(delimiter);
    assert.equal(resolveOnPath('korvo-desktop', path), appFile);
    assert.equal(resolveOnPath('korvo', path), join(prefix, 'bin/korvo'));

    // The installed app still starts after the launcher went in beside it.
    const again = await startKorvo(profile, { binary: appFile });
    try {
      const folder = await invokeInPage(again.browser, 'get_extension_folder_path');
      assert.equal(folder.status, 200, JSON.stringify(folder.body));
    } finally {
      await again.stop();
    }
  } finally {
    profile.remove();
  }
});
