import { describe, expect, it } from 'vitest';
import { caretOffset, collapseAt, placeCaretAtOffset } from './caret';
import { fixListDirections } from './listDirections';
import { applyListShortcut } from './listShortcuts';

function blockWith(html: string): HTMLElement {
  document.body.innerHTML = `<div id="block" contenteditable="true">${html}</div>`;
  return document.getElementById('block')!;
}

/** Puts the caret after `before` characters of the first text node whose data is `text`. */
function caretIn(block: HTMLElement, text: string, before: number): void {
  const walker = document.createTreeWalker(block, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    if ((node as Text).data === text) return collapseAt(block, node, before);
  }
  throw new Error(`no text node ${text}`);
}

describe('list shortcuts', () => {
  it.each([
    ['-', 'UL'],
    ['*', 'UL'],
    ['•', 'UL'],
    ['1.', 'OL'],
    ['1)', 'OL'],
    ['١-', 'OL'],
    ['\u200f -', 'UL'],
  ])('marker %j on an empty line makes a %s replacing the line', (marker, tag) => {
    const block = blockWith(`<div>first</div><div>${marker}</div>`);
    caretIn(block, marker, marker.length);
    expect(applyListShortcut(block)).toBe(true);
    expect(block.children[1].tagName).toBe(tag);
    // An empty item reads "auto"; the list takes the direction of the whole block.
    expect(block.children[1].outerHTML).toBe(`<${tag.toLowerCase()} dir="ltr"><li dir="auto"><br></li></${tag.toLowerCase()}>`);
    expect(block.children).toHaveLength(2);
    const selection = document.getSelection()!;
    expect(selection.anchorNode).toBe(block.querySelector('li'));
    expect(selection.anchorOffset).toBe(0);
  });

  it('moves the rest of the run into the item, with its direction, and puts the caret before it', () => {
    const block = blockWith('1)مرحبا');
    caretIn(block, '1)مرحبا', 2);
    expect(applyListShortcut(block)).toBe(true);
    expect(block.innerHTML).toBe('<ol dir="rtl"><li dir="rtl">مرحبا</li></ol>');
    expect(caretOffset(block)).toBe(0);
  });

  it.each([
    ['inside an existing list item', '<ul><li>-</li></ul>', '-', 1],
    ['after other text', 'a-', 'a-', 2],
    ['with two digits', '11.', '11.', 3],
    ['before the marker', '-', '-', 0],
  ])('types a plain space %s', (_name, html, text, offset) => {
    const block = blockWith(html);
    caretIn(block, text, offset);
    expect(applyListShortcut(block)).toBe(false);
    expect(block.innerHTML).toBe(html);
  });
});

describe('list directions', () => {
  it('gives items their own direction and the list that of its first decided item', () => {
    const block = blockWith('<ul><li>مرحبا</li><li>Hello</li></ul><ol><li>123</li><li>Hi</li></ol><ul><li>42</li></ul>');
    fixListDirections(block);
    expect(block.innerHTML).toBe(
      '<ul dir="rtl"><li dir="rtl">مرحبا</li><li dir="ltr">Hello</li></ul>' +
        '<ol dir="ltr"><li dir="auto">123</li><li dir="ltr">Hi</li></ol>' +
        '<ul dir="rtl"><li dir="auto">42</li></ul>',
    );
  });
});

describe('caret offsets', () => {
  it('round-trips an offset across element boundaries and clamps past the end', () => {
    const block = blockWith('<b>ab</b>cd<div>ef</div>');
    placeCaretAtOffset(block, 3);
    expect(caretOffset(block)).toBe(3);
    placeCaretAtOffset(block, 99);
    expect(caretOffset(block)).toBe(6);
  });
});
