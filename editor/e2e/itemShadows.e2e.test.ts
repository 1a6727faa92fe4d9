import { afterEach, describe, expect, it } from 'vitest';
import { ITEM_SHADOWS, boxShadowRule } from '../src/canvas/items/shadowSprites';
import { openEditor, useBrowser, type EditorPage } from './harness';

useBrowser();

let editor: EditorPage;
afterEach(async () => editor?.close());

interface Difference {
  /** Largest difference of one colour channel, 0–255. */
  largest: number;
  /** Share of pixels where some channel differs by more than 6. */
  visible: number;
}

/** Compares two same-sized PNG screenshots by drawing both into the page's canvas. */
async function compare(editor: EditorPage, a: Buffer, b: Buffer): Promise<Difference> {
  return editor.page.evaluate(
    async ([first, second]) => {
      const pixels = async (data: string) => {
        const image = new Image();
        image.src = `data:image/png;base64,${data}`;
        await image.decode();
        const canvas = new OffscreenCanvas(image.width, image.height);
        const context = canvas.getContext('2d')!;
        context.drawImage(image, 0, 0);
        return context.getImageData(0, 0, image.width, image.height).data;
      };
      const [p, q] = [await pixels(first), await pixels(second)];
      let largest = 0;
      let visible = 0;
      for (let i = 0; i < p.length; i += 4) {
        const d = Math.max(Math.abs(p[i] - q[i]), Math.abs(p[i + 1] - q[i + 1]), Math.abs(p[i + 2] - q[i + 2]));
        largest = Math.max(largest, d);
        if (d > 6) visible++;
      }
      return { largest, visible: visible / (p.length / 4) };
    },
    [a.toString('base64'), b.toString('base64')] as const,
  );
}

// The shadow images must look like the `box-shadow` they replace, at the size they were drawn for
// (the corners) and at a larger one (the stretched edges).
const CASES = ITEM_SHADOWS.flatMap((shadow) => [
  { shadow, width: shadow.width, height: shadow.height },
  { shadow, width: shadow.width + 170, height: shadow.height + 130 },
]);

describe('item shadows drawn from images', () => {
  it.each(CASES)('$shadow.selector in the $shadow.theme theme at $width × $height matches its box-shadow', async ({ shadow, width, height }) => {
    editor = await openEditor({ theme: shadow.theme }, { width: 2000, height: 1000 });
    const { page } = editor;
    const plain = boxShadowRule(shadow).replace(/^.*\{box-shadow:(.*)\}$/, '$1');
    await page.evaluate(
      ({ className, width, height, plain }) => {
        const style = document.createElement('style');
        style.textContent = '.plain-shadow::before { display: none } .dot-grid, [data-korvo-chrome], .empty-hint { display: none }';
        document.head.append(style);
        for (const [index, extra] of ['', 'plain-shadow'].entries()) {
          const element = document.createElement('div');
          element.className = `board-item ${className} ${extra}`;
          element.style.cssText = `left:${150 + index * (width + 250)}px;top:150px;width:${width}px;height:${height}px;background:#3f3f46;border-color:#3f3f46`;
          if (extra) element.style.boxShadow = plain;
          document.body.append(element);
        }
      },
      { className: shadow.selector.slice(1), width, height, plain },
    );
    // An empty board draws its shadow images a moment after start.
    await page.waitForFunction(() => getComputedStyle(document.querySelector('.board-item')!, '::before').borderImageSource !== 'none');
    const clip = (left: number) => ({ x: left - 100, y: 50, width: width + 200, height: height + 220 });
    const withImage = await page.screenshot({ clip: clip(150) });
    const withBlur = await page.screenshot({ clip: clip(400 + width) });
    const difference = await compare(editor, withImage, withBlur);
    // Antialiasing along the rounded edge differs by a few pixels; the shadow itself may not.
    expect(difference.largest).toBeLessThanOrEqual(32);
    expect(difference.visible).toBeLessThan(0.005);
  });
});

// Only the opening theme's images are drawn; the other theme's must be there by the first frame
// after a switch.
it("draws the other theme's shadow images when the theme is switched", async () => {
  editor = await openEditor({ theme: 'dark' }, { width: 900, height: 600 });
  const { page } = editor;
  const stickyShadow = () =>
    page.evaluate(() => {
      const sticky = document.createElement('div');
      sticky.className = 'board-item sticky-note';
      document.body.append(sticky);
      const source = getComputedStyle(sticky, '::before').borderImageSource;
      sticky.remove();
      return source;
    });
  // An empty board draws its shadow images a moment after start.
  await expect.poll(stickyShadow).not.toBe('none');
  const dark = await stickyShadow();
  await page.click('[aria-label="Toggle theme"]');
  await page.waitForFunction(() => document.body.classList.contains('theme-light'));
  const light = await stickyShadow();
  expect(dark).toMatch(/^url\("data:image\/png/);
  expect(light).toMatch(/^url\("data:image\/png/);
  expect(light).not.toBe(dark);
});
