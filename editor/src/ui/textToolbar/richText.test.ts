import { describe, expect, it } from 'vitest';
import type { Item } from '../../document/types';
import { clampFontSize, linkPatch, listKindOf, listPatch, textFromHtml } from './richText';
import { toolbarPlacement } from './placement';

const text = (extra: Partial<Item> = {}): Item => ({ id: 't', kind: 'text', x: 0, y: 0, w: 240, h: 60, text: '', ...extra });

describe('list conversion', () => {
  it('turns two lines into a numbered list and back into the same plain text', () => {
    const item = text({ text: 'first <b>\nsecond & more' });
    const listed = { ...item, ...listPatch(item, 'numbered') };
    expect(listed.html).toBe('<ol dir="auto"><li dir="ltr">first &lt;b&gt;</li><li dir="ltr">second &amp; more</li></ol>');
    expect(listKindOf(listed.html)).toBe('numbered');
    const back = { ...listed, ...listPatch(listed, 'numbered') };
    expect(back.html).toBeUndefined();
    expect(back.text).toBe('first <b>\nsecond & more');
  });

  it('switches a bulleted list to numbered, keeps empty lines and marks Arabic lines right-to-left', () => {
    const item = text({ html: '<ul><li>one</li><li>مرحبا</li></ul>', text: 'one\nمرحبا' });
    expect(listPatch(item, 'numbered').html).toBe('<ol dir="rtl"><li dir="ltr">one</li><li dir="rtl">مرحبا</li></ol>');
    expect(listPatch(text({ text: '' }), 'bulleted').html).toBe('<ul dir="auto"><li dir="auto"><br></li></ul>');
    expect(listPatch(text({ text: '42\n' }), 'bulleted').html).toBe('<ul dir="auto"><li dir="auto">42</li><li dir="auto"><br></li></ul>');
  });

  it.each([
    ['<ul><li> a </li><li>b</li></ul>', 'a\nb'],
    ['<p>one</p><div> two </div>', 'one\ntwo'],
    ['plain\n\n\n\nrest ', 'plain\nrest'],
  ])('extracts the text of %j', (html, expected) => {
    expect(textFromHtml(html)).toBe(expected);
  });
});

describe('links', () => {
  it.each([
    ['example.org', 'https://example.org'],
    ['  http://a.test/x?q="1"  ', 'http://a.test/x?q=&quot;1&quot;'],
    ['mailto:me@a.test', 'mailto:me@a.test'],
  ])('wraps the text in a link to %j', (typed, href) => {
    expect(linkPatch(text({ text: 'Hi & bye' }), typed)).toEqual({
      html: `<a href="${href}" target="_blank" rel="noopener noreferrer">Hi &amp; bye</a>`,
    });
  });

  it.each(['', '   ', 'javascript:alert(1)', 'ftp://a.test', 'https://'])('refuses %j', (typed) => {
    expect(linkPatch(text({ text: 'x' }), typed)).toBeNull();
  });

  it('wraps existing html, else the address itself', () => {
    expect(linkPatch(text({ text: 'b', html: '<b>b</b>' }), 'a.test')?.html).toContain('><b>b</b></a>');
    expect(linkPatch(text(), 'a.test')?.html).toContain('>https://a.test</a>');
  });
});

describe('toolbar placement and sizes', () => {
  const view = { zoom: 1, panX: 0, panY: 0 };
  it.each([
    ['above the item', text({ x: 500, y: 300 }), { centreX: 620, top: 248 }],
    ['below an item near the top edge', text({ x: 500, y: 100 }), { centreX: 620, top: 172 }],
    ['kept 300 px from the left edge', text({ x: 0, y: 300 }), { centreX: 300, top: 248 }],
    ['kept 300 px from the right edge', text({ x: 1100, y: 300 }), { centreX: 900, top: 248 }],
  ])('%s', (_name, item, place) => {
    expect(toolbarPlacement(item, view, 1200)).toEqual(place);
  });

  it('follows zoom and pan', () => {
    expect(toolbarPlacement(text({ x: 400, y: 300, w: 200, h: 100 }), { zoom: 2, panX: -300, panY: -100 }, 1600)).toEqual({ centreX: 700, top: 448 });
  });

  it.each([
    [500, 200],
    [Number.NaN, 8],
    [7, 8],
    [9, 9],
  ])('font size %d is stored as %d', (typed, stored) => {
    expect(clampFontSize(typed)).toBe(stored);
  });
});
