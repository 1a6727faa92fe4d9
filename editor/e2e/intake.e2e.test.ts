import { afterEach, describe, expect, it } from 'vitest';
import { decodePicture, pixelAt } from './exportDecoding';
import { openEditor, useBrowser, type EditorPage } from './harness';

useBrowser();

let editor: EditorPage;
afterEach(async () => editor?.close());

const toast = () => editor.page.locator('.korvo-toast').textContent();

/** Pastes plain text the way the window receives it from the clipboard. */
function pasteText(text: string) {
  return editor.page.evaluate((value) => {
    const data = new DataTransfer();
    data.setData('text/plain', value);
    window.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true }));
  }, text);
}

/** Builds files in the page: PNGs drawn at the given sizes, or raw bytes that are no picture. */
const FILE_MAKER = `async (specs) => Promise.all(specs.map(async (spec, i) => {
  if (spec.broken) return new File([new Uint8Array([137, 80, 78, 71, 1, 2, 3])], 'broken.png', { type: 'image/png' });
  if (spec.type) return new File(['hello'], 'note.txt', { type: spec.type });
  const canvas = new OffscreenCanvas(spec.w, spec.h);
  const ctx = canvas.getContext('2d');
  ctx.fillStyle = '#3366cc';
  ctx.fillRect(0, 0, spec.w, spec.h);
  return new File([await canvas.convertToBlob({ type: 'image/png' })], 'p' + i + '.png', { type: 'image/png' });
}))`;

interface FileSpec {
  w?: number;
  h?: number;
  broken?: boolean;
  type?: string;
}

function dropFiles(specs: FileSpec[], at: { x: number; y: number }) {
  return editor.page.evaluate(
    async ({ maker, specs, at }) => {
      const files: File[] = await new Function(`return (${maker})`)()(specs);
      const data = new DataTransfer();
      for (const file of files) data.items.add(file);
      const target = document.elementFromPoint(at.x, at.y)!;
      target.dispatchEvent(new DragEvent('dragover', { dataTransfer: data, clientX: at.x, clientY: at.y, bubbles: true, cancelable: true }));
      target.dispatchEvent(new DragEvent('drop', { dataTransfer: data, clientX: at.x, clientY: at.y, bubbles: true, cancelable: true }));
    },
    { maker: FILE_MAKER, specs, at },
  );
}

const images = () =>
  editor.store((s) => s.items.filter((item) => item.kind === 'image').map(({ x, y, w, h, src }) => ({ x, y, w, h, src: src!.slice(0, 15) })));

describe('pasting text', () => {
  it.each([
    [
      'a word',
      'moodboard',
      { kind: 'text', x: -120 + 600, y: -30 + 400, w: 240, h: 60, text: 'moodboard', fontSize: 24, color: '#ffffff' },
      'Text pasted',
    ],
    [
      'a long sentence',
      'x'.repeat(121),
      { kind: 'sticky', x: 490, y: 290, w: 220, h: 220, text: 'x'.repeat(121), bg: '#b289ef' },
      'Sticky note pasted',
    ],
    ['two lines', ' first\nsecond ', { kind: 'sticky', text: 'first\nsecond' }, 'Sticky note pasted'],
  ])('%s', async (_what, text, expected, message) => {
    editor = await openEditor();
    await pasteText(text);
    await expect.poll(toast).toBe(message);
    expect(await editor.store((s) => s.items)).toEqual([expect.objectContaining(expected)]);
  });

  it('an image address with a query becomes an image item centred in the view', async () => {
    editor = await openEditor();
    const address = new URL('/assets/cursor.png?size=2', editor.page.url()).href.replace('.png', '.PNG');
    await pasteText(address);
    await expect.poll(toast).toBe('Image URL added');
    const [item] = await editor.store((s) => s.items);
    expect(item).toMatchObject({ kind: 'image', x: Math.round(600 - item.w! / 2), y: Math.round(400 - item.h! / 2) });
    expect(item.w).toBeGreaterThanOrEqual(40);
  });

  it('leaves a paste into a text field alone', async () => {
    editor = await openEditor({ items: [{ id: 't', kind: 'text', x: 400, y: 300, w: 240, h: 60, text: 'hi' }] });
    await editor.page.dblclick('[data-id="t"]');
    await editor.page.waitForFunction(() => document.activeElement?.getAttribute('contenteditable') === 'true');
    await pasteText('pasted');
    expect(await editor.store((s) => s.items.length)).toBe(1);
  });
});

describe('files', () => {
  it('drops at most ten images, cascaded by 24 from the drop point, re-encoded and at their natural size', async () => {
    editor = await openEditor();
    await dropFiles(
      Array.from({ length: 12 }, () => ({ w: 100, h: 60 })),
      { x: 300, y: 200 },
    );
    await expect.poll(async () => (await images()).length).toBe(10);
    // The view is at the origin at zoom 1, so the drop point is (300, 200) on the board.
    const placed = (await images()).sort((a, b) => a.x - b.x);
    expect(placed.map(({ x, y }) => [x, y])).toEqual(Array.from({ length: 10 }, (_, i) => [250 + 24 * i, 170 + 24 * i]));
    expect(placed.every(({ w, h, src }) => w === 100 && h === 60 && src === 'data:image/webp')).toBe(true);
  });

  it('skips non-images and corrupt pictures without leaving a broken item', async () => {
    editor = await openEditor();
    await dropFiles([{ broken: true }, { type: 'text/plain' }, { w: 50, h: 50 }], { x: 300, y: 200 });
    await expect.poll(async () => (await images()).length).toBe(1);
    await editor.page.waitForTimeout(300);
    expect(await images()).toEqual([{ x: 275 + 48, y: 175 + 48, w: 50, h: 50, src: 'data:image/webp' }]);
  });

  it('downscales a large picture to 2560 pixels on its longer side', async () => {
    editor = await openEditor();
    await dropFiles([{ w: 4000, h: 3000 }], { x: 600, y: 400 });
    await expect.poll(async () => (await images()).length, { timeout: 20_000 }).toBe(1);
    expect(await images()).toEqual([{ x: 600 - 1280, y: 400 - 960, w: 2560, h: 1920, src: 'data:image/webp' }]);
  });

  it('shows a dropped picture at once from the pixels the intake decoded, not by decoding it again', async () => {
    editor = await openEditor();
    await dropFiles([{ w: 300, h: 200 }], { x: 300, y: 200 });
    await expect.poll(async () => (await images()).length).toBe(1);
    expect((await images())[0]).toMatchObject({ x: 150, y: 100, w: 300, h: 200 });
    const picture = editor.page.locator('.image-item .image-item__picture');
    expect(await picture.evaluate((element) => element.tagName)).toBe('CANVAS');
    const shot = await decodePicture(editor.page, await editor.page.screenshot(), 'image/png');
    for (const [x, y] of [
      [170, 120],
      [300, 200],
      [430, 280],
    ]) {
      const [r, g, b] = pixelAt(shot, x, y);
      expect([r, g, b].map((value, i) => Math.abs(value - [0x33, 0x66, 0xcc][i]) <= 4)).toEqual([true, true, true]);
    }
  });

  it('a pasted image file is added at the view centre with its message', async () => {
    editor = await openEditor();
    await editor.page.evaluate(async (maker) => {
      const [file]: File[] = await new Function(`return (${maker})`)()([{ w: 80, h: 40 }]);
      const data = new DataTransfer();
      data.items.add(file);
      window.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true }));
    }, FILE_MAKER);
    await expect.poll(toast).toBe('Image pasted from clipboard');
    await expect.poll(images).toEqual([{ x: 560, y: 380, w: 80, h: 40, src: 'data:image/webp' }]);
  });
});
