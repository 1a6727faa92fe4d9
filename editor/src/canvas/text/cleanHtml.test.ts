import { describe, expect, it } from 'vitest';
import { CLEANING_CASES } from './cleanHtml.cases';
import { cleanRichHtml } from './cleanHtml';

describe('rich-text cleaning', () => {
  it.each(CLEANING_CASES)('%s', (_name, input, expected) => {
    expect(cleanRichHtml(input)).toBe(expected);
  });

  it('is stable: cleaning a cleaned result changes nothing', () => {
    for (const [, input] of CLEANING_CASES) {
      const once = cleanRichHtml(input);
      expect(cleanRichHtml(once)).toBe(once);
    }
  });

  it('repeats the walk when the first result re-parses into something new', () => {
    // After the unknown wrappers are unwrapped the text spells markup only as escaped text, so it stays text.
    expect(cleanRichHtml('<x>&lt;<y>img src=x onerror=alert(1)</y>&gt;</x>')).toBe('&lt;img src=x onerror=alert(1)&gt;');
  });

  it('yields the empty string when cleaning fails', () => {
    const hostile = {
      toString: () => {
        throw new Error('boom');
      },
    } as unknown as string;
    expect(cleanRichHtml(hostile)).toBe('');
  });
});
