import { describe, expect, it } from 'vitest';
import { acceptedFiles, cascadePosition, classifyPastedText, downscaledSize, MAX_FILE_BYTES } from './intakeRules';

const png = (size = 1000) => ({ type: 'image/png', size });

describe('files of one action', () => {
  it('takes at most ten files and cascades them by 24 from the drop point', () => {
    const taken = acceptedFiles(Array.from({ length: 12 }, () => png()));
    expect(taken.map((entry) => entry.index)).toEqual([0, 1, 2, 3, 4, 5, 6, 7, 8, 9]);
    const positions = taken.map(({ index }) => cascadePosition({ x: 500, y: 300 }, { w: 100, h: 51 }, index));
    expect(positions[0]).toEqual({ x: 450, y: 275 }); // 274.5 rounds up
    expect(positions[9]).toEqual({ x: 450 + 216, y: 275 + 216 });
  });

  it('skips non-images and files over 25 MiB but keeps the others at their own index', () => {
    const files = [png(MAX_FILE_BYTES + 1), { type: 'text/plain', size: 10 }, png(MAX_FILE_BYTES), { type: '', size: 5 }, png()];
    expect(acceptedFiles(files).map((entry) => entry.index)).toEqual([2, 4]);
  });
});

describe('downscaled size', () => {
  it.each([
    [4000, 3000, 2560, 1920],
    [3000, 4000, 1920, 2560],
    [2560, 2560, 2560, 2560],
    [800, 600, 800, 600],
    [10000, 3, 2560, 1],
    [0, 0, 1, 1],
  ])('%i×%i → %i×%i', (w, h, ew, eh) => {
    expect(downscaledSize(w, h)).toEqual({ width: ew, height: eh });
  });
});

describe('pasted text', () => {
  it.each([
    ['https://example.com/a/photo.JPG?size=large&x=1', 'image'],
    ['  http://example.com/p.webp  ', 'image'],
    ['https://example.com/p.svg', 'image'],
    ['https://example.com/p.png#frag', 'text'],
    ['https://example.com/page', 'text'],
    ['ftp://example.com/p.png', 'text'],
    ['https://example.com/my photo.png', 'text'],
    ['word', 'text'],
    ['a'.repeat(120), 'text'],
    ['a'.repeat(121), 'sticky'],
    ['two\nlines', 'sticky'],
  ])('%j is %s', (input, kind) => {
    expect(classifyPastedText(input)?.kind).toBe(kind);
  });

  it('trims the text and ignores blank clipboards', () => {
    expect(classifyPastedText('  hello \n')).toEqual({ kind: 'text', text: 'hello' });
    expect(classifyPastedText(' \n\t ')).toBeNull();
  });
});
