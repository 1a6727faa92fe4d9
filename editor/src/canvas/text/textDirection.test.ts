import { describe, expect, it } from 'vitest';
import { containsArabicScript, detectDirection } from './textDirection';

describe('text direction', () => {
  it.each([
    ['Hello مرحبا', 'ltr'],
    ['  ١٢٣ مرحبا hello', 'rtl'],
    ['123 — !?', 'auto'],
    ['', 'auto'],
    ['ݐ', 'rtl'], // U+0750, Arabic Supplement
    ['ࢠ', 'rtl'], // U+08A0, Arabic Extended-A
    ['ﭐ', 'rtl'], // U+FB50, presentation forms A
    ['ﻼ', 'rtl'], // U+FEFC, presentation forms B
    ['שלום world', 'ltr'], // Hebrew is neither Arabic script nor Latin
    ['Ümlaut', 'ltr'], // Ü is not A–Z, the m decides
  ])('%j reads %s', (text, direction) => {
    expect(detectDirection(text)).toBe(direction);
  });

  it('finds Arabic script anywhere in the text', () => {
    expect(containsArabicScript('Title <b>مرحبا</b>')).toBe(true);
    expect(containsArabicScript('Plain English')).toBe(false);
  });
});
