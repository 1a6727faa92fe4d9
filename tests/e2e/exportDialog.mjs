// The Export dialog and the system save dialog of the real app, driven with real X input. Used by
// the desktop tests and the picture benchmark.
import { execFileSync } from 'node:child_process';
import { setTimeout as delay } from 'node:timers/promises';

export const xdotool = (...args) => execFileSync('xdotool', args, { encoding: 'utf8', timeout: 30000 }).trim();

/** The id of the first window whose name matches, waiting for it to appear. */
export async function windowNamed(pattern, timeout = 30000) {
  const started = Date.now();
  while (Date.now() - started < timeout) {
    try {
      const found = xdotool('search', '--onlyvisible', '--name', pattern);
      if (found) return found.split('\n')[0];
    } catch {
      // no such window yet
    }
    await delay(200);
  }
  throw new Error(`no window named ${pattern}`);
}

/** Types a full path into the system save dialog and confirms it. */
export async function answerSaveDialog(path) {
  const dialog = await windowNamed('^Save$');
  xdotool('windowfocus', '--sync', dialog);
  await delay(500);
  xdotool('key', '--clearmodifiers', 'ctrl+a');
  xdotool('type', '--delay', '15', path);
  xdotool('key', 'Return');
}

/** Opens the Export dialog from the menu, set to export the whole board (the dialog opens on the view). */
export async function openExportDialog(browser) {
  await (await browser.$('button[aria-label="Menu"]')).click();
  await (await browser.$('[role="menu"] button[aria-label="Export"]')).click();
  const matchView = await browser.$('label*=Match current viewport only');
  await matchView.waitForExist({ timeout: 10000 });
  await matchView.click();
}

/** Clicks a format's button in the open Export dialog and saves the file as `target`. */
export async function exportAs(browser, format, target) {
  // Clicked from the page: the save dialog that follows holds the window, and with it the
  // driver's answer to a click of its own.
  await browser.execute((name) => setTimeout(() => document.querySelector(`button[data-format="${name}"]`).click(), 0), format);
  await answerSaveDialog(target);
}
