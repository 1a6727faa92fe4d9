// Drives the real Korvo executable through WebKitWebDriver, each run with throw-away HOME and
// XDG folders so nothing touches the user's own files.
import { spawn } from 'node:child_process';
import { mkdtempSync, mkdirSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { setTimeout as delay } from 'node:timers/promises';
import { remote } from 'webdriverio';

const root = resolve(import.meta.dirname, '../..');
export const korvoBinary = process.env.KORVO_BINARY ?? join(process.env.KORVO_BUILD ?? join(root, 'build'), 'korvo-desktop');

/** A fresh home with its own data, config and cache folders. */
export function makeProfile() {
  const home = mkdtempSync(join(tmpdir(), 'korvo-e2e-'));
  const profile = {
    home,
    data: join(home, 'data'),
    config: join(home, 'config'),
    cache: join(home, 'cache'),
  };
  for (const folder of [profile.data, profile.config, profile.cache]) mkdirSync(folder, { recursive: true });
  profile.appData = join(profile.data, 'com.korvo.desktop');
  profile.boardFile = join(profile.appData, 'korvo_board_v1.json');
  profile.windowStateFile = join(profile.config, 'com.korvo.desktop', 'window-state.json');
  profile.remove = () => rmSync(home, { recursive: true, force: true });
  return profile;
}

export function profileEnvironment(profile) {
  return {
    ...process.env,
    HOME: profile.home,
    XDG_DATA_HOME: profile.data,
    XDG_CONFIG_HOME: profile.config,
    XDG_CACHE_HOME: profile.cache,
    GSETTINGS_BACKEND: 'memory',
    WEBKIT_DISABLE_DMABUF_RENDERER: '1',
    WEBKIT_SKIA_ENABLE_CPU_RENDERING: '1',
    NO_AT_BRIDGE: '1',
  };
}

export async function freePort() {
  return new Promise((resolvePort, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolvePort(port));
    });
  });
}

function driverChildren(pid) {
  const children = [];
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      if (Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]) === pid) children.push(Number(entry));
    } catch {
      // ended while we looked
    }
  }
  return children;
}

function commandLine(pid) {
  try {
    return readFileSync(`/proc/${pid}/cmdline`, 'utf8');
  } catch {
    return '';
  }
}

async function waitForDriver(port, driver) {
  for (let attempt = 0; attempt < 100; attempt += 1) {
    if (driver.exitCode !== null) throw new Error(`WebKitWebDriver exited with ${driver.exitCode}`);
    try {
      const response = await fetch(`http://127.0.0.1:${port}/status`);
      if (response.ok) return;
    } catch {
      // not listening yet
    }
    await delay(100);
  }
  throw new Error('WebKitWebDriver did not start');
}

/**
 * Starts Korvo under WebKitWebDriver. Resolves to { browser, stop, output } once the editor page
 * has loaded; `output()` is what the app printed so far.
 */
export async function startKorvo(profile, { binary = korvoBinary } = {}) {
  const port = await freePort();
  const driver = spawn('WebKitWebDriver', [`--port=${port}`], {
    env: profileEnvironment(profile),
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let output = '';
  driver.stdout.on('data', (chunk) => (output += chunk));
  driver.stderr.on('data', (chunk) => (output += chunk));
  await waitForDriver(port, driver);
  const browser = await remote({
    hostname: '127.0.0.1',
    port,
    path: '/',
    logLevel: 'error',
    connectionRetryCount: 0,
    capabilities: {
      'webkitgtk:browserOptions': { binary, args: ['--automation'] },
      timeouts: { pageLoad: 30000, script: 30000 },
    },
  });
  await browser.waitUntil(async () => (await browser.getTitle()).startsWith('Korvo'), { timeout: 30000 });
  // Closes the window the way a user would, through the WebDriver endpoint itself: the client's own
  // helper insists on switching to another window afterwards, and there is none.
  const closeWindow = () =>
    fetch(`http://127.0.0.1:${port}/session/${browser.sessionId}/window`, { method: 'DELETE' });
  // Ends the app the way a user does (closing its window, which writes a pending save and the
  // window state), then the session and the driver.
  const stop = async () => {
    try {
      await closeWindow();
      await appExited();
    } catch {
      // the window was already closed
    }
    try {
      await browser.deleteSession();
    } catch {
      // the app has gone with its window
    }
    driver.kill('SIGTERM');
    await new Promise((done) => (driver.exitCode !== null ? done() : driver.once('exit', done)));
  };
  // The app the driver started (its child), while it runs.
  const appPid = () => driverChildren(driver.pid).find((pid) => commandLine(pid).includes('--automation'));
  const appExited = async (timeout = 15000) => {
    const started = Date.now();
    while (Date.now() - started < timeout) {
      if (appPid() === undefined) return;
      await delay(100);
    }
    throw new Error('Korvo did not exit');
  };
  return { browser, stop, appExited, appPid, closeWindow, output: () => output };
}

export const companionEndpoint = 'http://127.0.0.1:48123';

/** Resolves once the app's companion server answers its status route. */
export async function waitForCompanion() {
  for (let attempt = 0; attempt < 150; attempt += 1) {
    try {
      if ((await fetch(`${companionEndpoint}/api/status`)).ok) return;
    } catch {
      // not listening yet
    }
    await delay(100);
  }
  throw new Error('the companion server did not answer');
}

/** Calls a native command from inside the page through the real bridge. */
export async function invokeInPage(browser, command, args = {}) {
  return browser.executeAsync(
    (name, callArgs, done) => {
      fetch(`ipc://localhost/${name}`, { method: 'POST', body: JSON.stringify(callArgs) })
        .then(async (response) => done({ status: response.status, body: JSON.parse(await response.text()) }))
        .catch((error) => done({ status: 0, body: String(error) }));
    },
    command,
    args,
  );
}

/** Types `words` at the end of the text of sticky note `sticky-0`, with real key presses. */
export async function typeIntoSticky(browser, words) {
  const text = await browser.$('[data-id="sticky-0"] .sticky-text');
  await text.waitForExist({ timeout: 20000 });
  await text.doubleClick();
  await browser.keys(['End']);
  await browser.keys(words.split(''));
}

/** A project document in the board file's format: one board holding `items`. */
export function projectDocument(title, items) {
  const now = Date.now();
  return {
    schemaVersion: '1.0.0',
    id: 'korvo-board-current',
    title,
    theme: 'dark',
    projectName: 'Project 1',
    boards: [{ id: 'board-1', name: title, items, connections: [], createdAt: now, updatedAt: now }],
    activeBoardId: 'board-1',
    createdAt: now,
    updatedAt: now,
    items,
    connections: [],
    viewport: { panX: 0, panY: 0, zoom: 1 },
    queue: [],
  };
}

/** A project document in the board file's format: one board of `itemCount` sticky notes. */
export function boardDocument(title, itemCount) {
  const items = Array.from({ length: itemCount }, (_, index) => ({
    id: `sticky-${index}`,
    kind: 'sticky',
    x: index * 240,
    y: 0,
    w: 200,
    h: 200,
    text: `Note ${index}`,
    color: '#b289ef',
  }));
  return projectDocument(title, items);
}
