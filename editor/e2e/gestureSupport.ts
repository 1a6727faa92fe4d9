// Helpers for the gesture tests: real mouse drags and a count of the board saves the page makes.

import type { Page } from 'playwright-core';
import type { EditorPage } from './harness';

export interface ScreenPoint {
  x: number;
  y: number;
}

/** A left-button drag through evenly spaced moves, with keys held throughout. */
export async function drag(page: Page, from: ScreenPoint, to: ScreenPoint, options: { steps?: number; hold?: string[] } = {}) {
  const hold = options.hold ?? [];
  for (const key of hold) await page.keyboard.down(key);
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(to.x, to.y, { steps: options.steps ?? 8 });
  await page.mouse.up();
  for (const key of hold.reverse()) await page.keyboard.up(key);
}

/** Starts counting writes of the board's items to the local mirror (each save writes it once). */
export async function countSaves(editor: EditorPage): Promise<() => Promise<number>> {
  await editor.page.evaluate(() => {
    const original = Storage.prototype.setItem;
    const counter = window as unknown as { __boardSaves: number };
    counter.__boardSaves = 0;
    Storage.prototype.setItem = function (key: string, value: string) {
      if (key === 'korvo_board_items') counter.__boardSaves += 1;
      return original.call(this, key, value);
    };
  });
  return async () => {
    // Past the 250 ms save delay.
    await editor.page.waitForTimeout(400);
    return editor.page.evaluate(() => (window as unknown as { __boardSaves: number }).__boardSaves);
  };
}

/** The screen centre of an element. */
export async function centreOf(page: Page, selector: string): Promise<ScreenPoint> {
  const box = await page.locator(selector).first().boundingBox();
  if (!box) throw new Error(`${selector} is not rendered`);
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}
