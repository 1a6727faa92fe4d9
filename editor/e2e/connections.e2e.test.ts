import { afterEach, describe, expect, it } from 'vitest';
import type { Connection, Item } from '../src/document/types';
import { boxOf, openEditor, useBrowser, type EditorPage } from './harness';

useBrowser();

let editor: EditorPage;
afterEach(async () => editor?.close());

// Two node cards side by side; their facing anchors are (312, 300) and (488, 300).
const CARDS: Item[] = [
  { id: 'a', kind: 'node', x: 100, y: 200, w: 200, h: 200, title: 'A', text: '', color: '#b289ef' },
  { id: 'b', kind: 'node', x: 500, y: 200, w: 200, h: 200, title: 'B', text: '', color: '#b289ef' },
];
const link = (patch: Partial<Connection> = {}): Connection => ({
  id: 'c',
  fromId: 'a',
  toId: 'b',
  fromSide: 'auto',
  toSide: 'auto',
  color: '#b289ef',
  ...patch,
});

const LINE = '[data-connection-id="c"] .connection__line';
const PILL = '[data-connection-id="c"] .connection-label__pill';

const lineShape = () => editor.page.locator(LINE).getAttribute('d');

/** The screen point `fraction` of the way along connection `c`. */
function pointAlong(fraction: number) {
  return editor.page.evaluate((share) => {
    const hit = document.querySelector<SVGPathElement>('[data-connection-id="c"] .connection__hit')!;
    const local = hit.getPointAtLength(hit.getTotalLength() * share);
    const screen = new DOMPoint(local.x, local.y).matrixTransform(hit.getScreenCTM()!);
    return { x: screen.x, y: screen.y };
  }, fraction);
}

/** The line's painted stroke and the fill of the arrowhead it ends in, once its colour transition is over. */
async function lineLook(stroke: string) {
  const { page } = editor;
  await page.waitForFunction(({ selector, colour }) => getComputedStyle(document.querySelector(selector)!).stroke === colour, {
    selector: LINE,
    colour: stroke,
  });
  return page.evaluate((selector) => {
    const line = document.querySelector(selector)!;
    const marker = getComputedStyle(line).markerEnd.match(/#([\w-]+)/)![1];
    return { marker, head: getComputedStyle(document.querySelector(`#${marker} path`)!).fill };
  }, LINE);
}

describe('connections on the canvas', () => {
  it('joins two cards at their facing anchors and follows an item that moves below', async () => {
    editor = await openEditor({ items: CARDS, connections: [link()] });
    expect(await lineShape()).toMatch(/^M 312 300 C .* 488 300$/);
    // On screen the line runs from 12 units right of the first card to 12 units left of the second.
    const { left, right, line } = await editor.page.evaluate((selector) => {
      const rect = (target: string) => document.querySelector(target)!.getBoundingClientRect();
      return { left: rect('[data-id="a"]'), right: rect('[data-id="b"]'), line: rect(selector) };
    }, LINE);
    const zoom = await editor.store((s) => s.zoom);
    expect(line.left).toBeCloseTo(left.right + 12 * zoom, 1);
    expect(line.right).toBeCloseTo(right.left - 12 * zoom, 1);

    await editor.store((s) => s.setItemsPositions([{ id: 'b', x: 150, y: 700 }], true));
    expect(await lineShape()).toMatch(/^M 200 412 C .* 250 688$/);
  });

  it('vanishes with a hidden end item and comes back when it is shown', async () => {
    editor = await openEditor({ items: CARDS, connections: [link()] });
    const { page } = editor;
    await editor.store((s) => s.toggleItemHidden('b'));
    expect(await page.locator('[data-id="b"]').count()).toBe(0);
    expect(await page.locator('.connection').count()).toBe(0);
    await editor.store((s) => s.toggleItemHidden('b'));
    await boxOf(page, '[data-id="b"]');
    await boxOf(page, LINE);
  });

  it('a red line ends in the accent arrowhead; clicking the line selects it and turns it white', async () => {
    editor = await openEditor({ items: CARDS, connections: [link({ color: '#ef4444' })] });
    const { page } = editor;
    expect(await lineLook('rgb(239, 68, 68)')).toEqual({ marker: 'conn-arrow', head: 'rgb(178, 137, 239)' });
    expect(await page.locator('[data-connection-id="c"] .connection__glow').count()).toBe(0);

    // A quarter of the way along, clear of the pill that hovering brings up at the middle, and
    // 6 units off the line: the press area is 20 units wide.
    const { x, y } = await pointAlong(0.25);
    await page.mouse.click(x, y + 6 * (await editor.store((s) => s.zoom)));
    expect(await editor.store((s) => s.selectedConnectionId)).toBe('c');
    expect(await lineLook('rgb(255, 255, 255)')).toEqual({ marker: 'conn-arrow-selected', head: 'rgb(255, 255, 255)' });
    expect(await page.locator('[data-connection-id="c"] .connection__glow').count()).toBe(1);
  });

  it('the pill edits the label: Enter and leaving store the trimmed text, Escape keeps it', async () => {
    editor = await openEditor({ items: CARDS, connections: [link()] });
    const { page } = editor;
    const label = () => editor.store((s) => s.connections[0].label);
    const text = page.locator('[data-connection-id="c"] .connection-label__text');
    const field = page.locator('[data-connection-id="c"] .connection-label__field');
    // Unlabelled, unselected and not hovered: no pill.
    expect(await page.locator(PILL).count()).toBe(0);
    await editor.store((s) => s.selectConnection('c'));
    expect(await text.textContent()).toBe('label');
    expect(await text.getAttribute('title')).toBe('Click to edit label');

    await text.click();
    await field.fill('  Depends on  ');
    await field.press('Enter');
    expect(await label()).toBe('Depends on');
    expect(await text.textContent()).toBe('Depends on');

    await text.click();
    expect(await field.inputValue()).toBe('Depends on');
    await field.fill('Discarded');
    await field.press('Escape');
    expect(await field.count()).toBe(0);
    expect(await label()).toBe('Depends on');

    await text.click();
    await field.fill(' Blocks ');
    await page.mouse.click(1100, 750);
    expect(await label()).toBe('Blocks');
    // A labelled connection keeps its pill after it is deselected.
    await editor.store((s) => s.selectConnection(null));
    expect(await text.textContent()).toBe('Blocks');
  });

  it('hovering the line shows the pill with a cross that deletes the connection', async () => {
    editor = await openEditor({ items: CARDS, connections: [link()] });
    const { page } = editor;
    const { x, y } = await pointAlong(0.25);
    await page.mouse.move(x, y);
    const cross = page.locator('[data-connection-id="c"] .connection-label__delete');
    expect(await cross.getAttribute('title')).toBe('Delete connection');
    expect(await cross.getAttribute('aria-label')).toBe('Delete connection');
    await cross.click();
    expect(await editor.store((s) => s.connections)).toEqual([]);
    expect(await editor.store((s) => s.selectedConnectionId)).toBeNull();
    expect(await page.locator('.connection-layer svg').count()).toBe(0);
  });

  it('pressing a side handle starts a drag 12 units outside the card and previews it to the target', async () => {
    editor = await openEditor({ items: CARDS });
    const { page } = editor;
    const card = await boxOf(page, '[data-id="a"]');
    await page.mouse.move(card.x + card.width / 2, card.y + card.height / 2);
    const handle = await boxOf(page, '[data-id="a"] .node-handle--right > span');
    await page.mouse.move(handle.x + handle.width / 2, handle.y + handle.height / 2);
    await page.mouse.down();
    expect(await editor.store((s) => s.activeConnecting)).toMatchObject({ fromId: 'a', fromSide: 'right', startX: 312, startY: 300 });
    await boxOf(page, '.connection-preview__line');

    await editor.store((s) => s.updateConnecting(520, 260, 'b'));
    const end = page.locator('.connection-preview__end');
    expect([await end.getAttribute('cx'), await end.getAttribute('cy')]).toEqual(['488', '300']);
    await editor.store((s) => s.cancelConnecting());
    expect(await page.locator('.connection-layer svg').count()).toBe(0);
    await page.mouse.up();
  });
});
