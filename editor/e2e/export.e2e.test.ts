import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterEach, describe, expect, it } from 'vitest';
import type { Connection, Item } from '../src/document/types';
import { decodePicture, pixelAt, probeVideo, type DecodedPicture } from './exportDecoding';
import { EVERY_KIND, EVERY_KIND_CONNECTIONS } from './fixtures';
import { openEditor, useBrowser, type EditorPage } from './harness';

useBrowser();

let editor: EditorPage;
afterEach(async () => editor?.close());

const solid = (color: string) =>
  'data:image/svg+xml,' +
  encodeURIComponent(`<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10"><rect width="20" height="10" fill="${color}"/></svg>`);
// A 64 × 32 PNG: its left half cyan, its right half white. Inline raster pictures are decoded from
// their bytes at the size they are drawn, so a stretched, turned or misplaced picture shows here.
const HALVES =
  'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAEAAAAAgAQMAAACYU+zHAAAABlBMVEUA//////+xuF6gAAAAE0lEQVQY02NgAIL/QMAwysDGAAC+On+B4bjvPAAAAABJRU5ErkJggg==';
const note = (id: string, x: number, y: number, bg: string, extra: Partial<Item> = {}): Item => ({
  id,
  kind: 'sticky',
  x,
  y,
  w: 200,
  h: 200,
  text: '',
  bg,
  ...extra,
});

// Bounding box (0, 0)–(500, 400) grown by 60: a 620 × 520 region, exported at 2× (GIF at 1×).
const BOARD: Item[] = [
  note('red', 0, 0, '#ff0000'),
  note('blue', 300, 0, '#0000ff'),
  { id: 'green', kind: 'image', x: 0, y: 300, w: 200, h: 100, src: solid('#00ff00') },
  { id: 'halves', kind: 'image', x: 0, y: 210, w: 200, h: 80, src: HALVES },
  note('hidden', 300, 300, '#ffff00', { h: 100, hidden: true }),
  { id: 'frame', kind: 'board', x: 300, y: 300, w: 200, h: 100, title: 'Not drawn' },
];
const LINK: Connection[] = [{ id: 'link', fromId: 'red', toId: 'blue', fromSide: 'right', toSide: 'left', color: '#ff00ff' }];
const DARK = [9, 9, 11];

// World points and what each must show.
const PROBES: [string, number, number, number[]][] = [
  ['red note', 100, 100, [255, 0, 0]],
  ['blue note', 400, 100, [0, 0, 255]],
  ['picture', 100, 350, [0, 255, 0]],
  ['raster picture, left half', 50, 250, [0, 255, 255]],
  ['raster picture, right half', 150, 250, [255, 255, 255]],
  ['connection', 250, 100, [255, 0, 255]],
  ['hidden note and artboard', 400, 350, DARK],
  ['margin', -30, -30, DARK],
];

async function openExportDialog(): Promise<void> {
  const { page } = editor;
  await page.click('button[aria-label="Menu"]');
  await page.click('[role="menu"] button[aria-label="Export"]');
  await page.waitForSelector('[role="dialog"][aria-label="Export Canvas"]');
}

/** Clicks a format button and returns the file the page hands over, with its offered name. */
async function exportAs(format: string, options: { matchView?: boolean; transparent?: boolean } = {}) {
  const { page } = editor;
  await openExportDialog();
  if (options.matchView === false) await page.getByLabel('Match current viewport only').uncheck();
  if (options.transparent) await page.getByLabel('Transparent background').check();
  const [download] = await Promise.all([page.waitForEvent('download', { timeout: 30_000 }), page.click(`button[data-format="${format}"]`)]);
  const path = await download.path();
  await page.waitForSelector('[role="dialog"][aria-label="Export Canvas"]', { state: 'detached' });
  return { name: download.suggestedFilename(), bytes: readFileSync(path) };
}

function expectColour(picture: DecodedPicture, x: number, y: number, expected: number[], tolerance: number, what: string) {
  const [r, g, b] = pixelAt(picture, x, y);
  const off = Math.max(Math.abs(r - expected[0]), Math.abs(g - expected[1]), Math.abs(b - expected[2]));
  expect(off, `${what} at (${x}, ${y}) is ${[r, g, b]}`).toBeLessThanOrEqual(tolerance);
}

describe('export of each format, decoded back', () => {
  it.each([
    ['png', 'image/png', 'png', 2, 0],
    ['jpeg', 'image/jpeg', 'jpg', 2, 24],
    ['webp', 'image/webp', 'webp', 2, 24],
    ['gif', 'image/gif', 'gif', 1, 16],
  ])('%s', async (format, type, extension, scale, tolerance) => {
    editor = await openEditor({ items: BOARD, connections: LINK, title: 'Spring/Summer: *final*', theme: 'dark' });
    const file = await exportAs(format, { matchView: false });
    expect(file.name).toBe(`SpringSummer final.${extension}`);
    const picture = await decodePicture(editor.page, file.bytes, type);
    expect([picture.width, picture.height]).toEqual([620 * scale, 520 * scale]);
    for (const [what, x, y, colour] of PROBES) expectColour(picture, (x + 60) * scale, (y + 60) * scale, colour, tolerance, what);
  });

  it('leaves a PNG’s background transparent on request, never a JPEG’s', async () => {
    editor = await openEditor({ items: BOARD, theme: 'light' });
    const png = await decodePicture(editor.page, (await exportAs('png', { matchView: false, transparent: true })).bytes, 'image/png');
    expect(pixelAt(png, 60, 60)[3]).toBe(0);
    expect(pixelAt(png, 320, 320)).toEqual([255, 0, 0, 255]);
    const jpeg = await decodePicture(editor.page, (await exportAs('jpeg', { transparent: true })).bytes, 'image/jpeg');
    // The dialog keeps no choices between openings: this JPEG shows the window at the light theme.
    expect(
      pixelAt(jpeg, 2, 2)
        .slice(0, 3)
        .every((channel) => channel > 240),
    ).toBe(true);
  });

  it('records a video with frames of the picture’s size', async () => {
    editor = await openEditor({ items: BOARD, connections: LINK });
    const file = await exportAs('webm', { matchView: false });
    expect(file.name).toMatch(/^Board 1\.(webm|mp4)$/);
    const video = probeVideo(file.bytes, file.name);
    expect(video).toEqual({ codec: file.name.endsWith('webm') ? 'vp9' : 'h264', width: 1240, height: 1040 });
  });

  it('skips pictures that do not load and says so', async () => {
    editor = await openEditor({
      items: [
        ...BOARD,
        { id: 'far', kind: 'image', x: 0, y: 0, w: 50, h: 50, src: 'https://images.invalid/p.png' },
        { id: 'broken', kind: 'image', x: 50, y: 0, w: 50, h: 50, src: 'data:image/png;base64,AAAA' },
      ],
    });
    const messages: string[] = [];
    editor.page.on('dialog', (dialog) => {
      messages.push(dialog.message());
      void dialog.accept();
    });
    const file = await exportAs('png');
    expect(messages).toEqual(['Exported (2 remote image(s) skipped due to CORS)']);
    expect(file.bytes.subarray(1, 4).toString()).toBe('PNG');
  });
});

describe('SVG export', () => {
  it('renders, by an independent renderer, like the PNG export of the same board', async () => {
    editor = await openEditor({ items: EVERY_KIND, connections: EVERY_KIND_CONNECTIONS, theme: 'light' });
    const png = await decodePicture(editor.page, (await exportAs('png', { matchView: false })).bytes, 'image/png');
    const svg = await exportAs('svg', { matchView: false });
    expect(svg.name).toBe('Board 1.svg');
    const folder = mkdtempSync(join(tmpdir(), 'korvo-svg-'));
    let rendered: DecodedPicture;
    try {
      writeFileSync(join(folder, 'board.svg'), svg.bytes);
      const converted = spawnSync('rsvg-convert', ['-o', join(folder, 'board.png'), join(folder, 'board.svg')], { encoding: 'utf8' });
      expect(converted.status, converted.stderr).toBe(0);
      rendered = await decodePicture(editor.page, readFileSync(join(folder, 'board.png')), 'image/png');
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
    expect([rendered.width, rendered.height]).toEqual([png.width, png.height]);
    let differing = 0;
    for (let i = 0; i < png.rgba.length; i += 4) {
      const off = Math.max(...[0, 1, 2].map((c) => Math.abs(png.rgba[i + c] - rendered.rgba[i + c])));
      if (off > 64) differing++;
    }
    // Text is drawn by two font engines; everything else must agree.
    expect(differing / (png.width * png.height)).toBeLessThan(0.02);
  });

  it('keeps a hostile text item as text', async () => {
    const hostile = '<script>alert(1)</script><image href=x onerror=alert(2)>';
    editor = await openEditor({ items: [{ id: 't', kind: 'text', x: 0, y: 0, w: 300, h: 60, text: hostile, fontSize: 20 }] });
    const svg = (await exportAs('svg', { matchView: false })).bytes.toString();
    const parsed = await editor.page.evaluate((source) => {
      const doc = new DOMParser().parseFromString(source, 'image/svg+xml');
      return {
        error: doc.querySelector('parsererror') !== null,
        scripts: doc.getElementsByTagName('script').length,
        images: doc.getElementsByTagName('image').length,
        text: [...doc.getElementsByTagName('tspan')].map((span) => span.textContent).join(' '),
      };
    }, svg);
    expect(parsed).toEqual({ error: false, scripts: 0, images: 0, text: hostile });
  });
});
