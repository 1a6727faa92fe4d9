// Pictures of the whole editor with its chrome, in both themes and at the smallest window, for review
// (saved under /tmp/korvo-shots/).

import { mkdirSync } from 'node:fs';
import { afterEach, describe, expect, it } from 'vitest';
import { openEditor, useBrowser, type EditorPage } from './harness';
import { decodePicture } from './exportDecoding';
import { EVERY_KIND, EVERY_KIND_CONNECTIONS } from './fixtures';
import type { Item } from '../src/document/types';

const SHOTS = '/tmp/korvo-shots';
useBrowser();

let editor: EditorPage;
afterEach(async () => editor?.close());

describe.each(['dark', 'light'] as const)('the editor in the %s theme', (theme) => {
  it.each([
    ['wide', { width: 1280, height: 800 }],
    ['minimum', { width: 900, height: 600 }],
  ] as const)('at the %s window size', async (size, viewport) => {
    mkdirSync(SHOTS, { recursive: true });
    editor = await openEditor({ items: EVERY_KIND, connections: EVERY_KIND_CONNECTIONS, theme, title: 'Spring campaign' }, viewport);
    const { page } = editor;
    await page.evaluate(() => document.fonts.ready);
    await page.screenshot({ path: `${SHOTS}/chrome-${theme}-${size}.png` });
    const dock = await page.locator('#dock').boundingBox();
    expect(dock!.width).toBeLessThanOrEqual(viewport.width - 32);
    expect(viewport.height - (dock!.y + dock!.height)).toBeCloseTo(24, 0);

    await page.keyboard.press('KeyL');
    await page.click('#leftControls [aria-label="Menu"]');
    await page.screenshot({ path: `${SHOTS}/chrome-${theme}-${size}-menu-layers.png` });
    // The open menu covers neither the panel nor the mascot.
    const menu = (await page.locator('.board-menu').boundingBox())!;
    for (const piece of ['.side-panel', '#topCenter']) {
      const box = (await page.locator(piece).boundingBox())!;
      const apart = menu.x >= box.x + box.width || box.x >= menu.x + menu.width || menu.y >= box.y + box.height || box.y >= menu.y + menu.height;
      expect(apart, `the menu and ${piece}`).toBe(true);
    }

    // The shared fields, buttons and tabs: the settings panel beside the timer, then a dialog.
    await page.click('text=Board Settings');
    await page.click('#rightControls [aria-label="Moodboard Timer"]');
    await page.screenshot({ path: `${SHOTS}/chrome-${theme}-${size}-settings-timer.png` });
    await page.keyboard.press('Escape');
    await page.click('[aria-label="Add extension to browser"]');
    await page.screenshot({ path: `${SHOTS}/chrome-${theme}-${size}-extension.png` });
  });
});

it('shows the empty-canvas hint on an empty board', async () => {
  editor = await openEditor({}, { width: 900, height: 600 });
  await editor.page.screenshot({ path: `${SHOTS}/chrome-empty.png` });
  expect(await editor.page.locator('.empty-hint').textContent()).toBe('Your canvas is readyPaste images, add nodes, or pick a tool below.');
  expect(await editor.page.locator('.empty-hint').evaluate((hint) => getComputedStyle(hint).pointerEvents)).toBe('none');
});

// The mascot's shadow is an image drawn once; the CSS filter it stands for is the reference, both on
// a light grey canvas where a shadow shows in either theme (the eyes, which blink at random, hidden).
it.each([
  ['dark', 'drop-shadow(0 4px 10px rgba(0,0,0,0.45))'],
  ['light', 'drop-shadow(0 2px 6px rgba(0,0,0,0.18))'],
] as const)('draws the mascot with the shadow of the %s theme', async (theme, filter) => {
  editor = await openEditor({ theme }, { width: 900, height: 600 });
  const { page } = editor;
  await page.addStyleTag({
    content: 'body, #board { background: #b4b4b4 !important; transition: none !important } .dot-grid, .mascot-eye { display: none }',
  });
  expect(await page.locator('.mascot').evaluate((mascot) => getComputedStyle(mascot).filter)).toBe('none');
  const face = (await page.locator('.mascot').boundingBox())!;
  const clip = { x: face.x - 24, y: face.y - 12, width: face.width + 48, height: face.height + 40 };
  const shot = async () => decodePicture(page, await page.screenshot({ clip }), 'image/png');
  const drawn = await shot();
  await page.addStyleTag({ content: `.mascot::before { display: none } .mascot.mascot-${theme} { filter: ${filter} !important }` });
  const reference = await shot();
  let worst = 0;
  let total = 0;
  drawn.rgba.forEach((value, index) => {
    const difference = Math.abs(value - reference.rgba[index]);
    worst = Math.max(worst, difference);
    total += difference;
  });
  // Antialiasing along the rounded corners differs a little; the shadow itself may not.
  expect(worst).toBeLessThan(40);
  expect(total / drawn.rgba.length).toBeLessThan(0.5);
});

// The bars', dock's and panels' icons are masks over the text colour; an inline drawing of the same
// shapes in the same colour is the reference: the dock's icons, and a hidden layer's red eye.
it.each([
  ['a dock button', '#dock .korvo-icon', [] as Item[]],
  [
    'a hidden layer',
    '.layer-row-button.is-hidden .korvo-icon',
    [{ id: 'a', kind: 'sticky', x: 0, y: 0, w: 220, h: 220, text: '', bg: '#fef08a', hidden: true }] as Item[],
  ],
] as const)('draws the icon of %s as the inline drawing would', async (_, selector, items) => {
  editor = await openEditor({ items });
  const { page } = editor;
  if (items.length > 0) await page.keyboard.press('l');
  const icon = page.locator(selector).first();
  await icon.waitFor();
  const box = (await icon.boundingBox())!;
  const clip = { x: box.x - 2, y: box.y - 2, width: box.width + 4, height: box.height + 4 };
  const shot = async () => decodePicture(page, await page.screenshot({ clip }), 'image/png');
  const drawn = await shot();
  await icon.evaluate((element: HTMLElement) => {
    const url = getComputedStyle(element).maskImage || getComputedStyle(element).webkitMaskImage;
    const markup = decodeURIComponent(/^url\("data:image\/svg\+xml,(.*)"\)$/.exec(url)![1]).replace('stroke="#000"', 'stroke="currentColor"');
    const drawing = new DOMParser().parseFromString(markup, 'image/svg+xml').documentElement;
    drawing.setAttribute('width', String(element.offsetWidth));
    drawing.setAttribute('height', String(element.offsetHeight));
    drawing.style.display = 'block';
    element.style.maskImage = element.style.webkitMaskImage = 'none';
    element.style.backgroundColor = 'transparent';
    element.append(document.importNode(drawing, true));
  });
  const reference = await shot();
  let inked = 0;
  let total = 0;
  drawn.rgba.forEach((value, index) => {
    total += Math.abs(value - reference.rgba[index]);
    if (index % 4 === 0 && Math.abs(value - drawn.rgba[0]) > 60) inked += 1;
  });
  expect(inked).toBeGreaterThan(10);
  // Edges are smoothed a little differently; the strokes themselves may not differ.
  expect(total / drawn.rgba.length).toBeLessThan(4);
});
