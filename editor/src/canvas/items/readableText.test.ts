import { describe, expect, it } from 'vitest';
import { isDarkSurface, nodeInk, shapeLabelInk, stickyInk } from './readableText';

describe('readable text on coloured surfaces', () => {
  it.each([
    ['#27272a', true],
    ['#fef08a', false],
    ['#b289ef', false], // luma about 0.63
    ['#000', true],
    ['#FFF', false],
    ['#727272', true], // luma 0.447, just below the threshold
    ['#737373', false], // luma 0.451
    ['transparent', false],
    ['rgb(0, 0, 0)', false],
    ['#0000', false],
    ['black', false],
    ['', false],
  ])('%s is dark: %s', (colour, dark) => {
    expect(isDarkSurface(colour)).toBe(dark);
  });

  it('picks node and sticky inks from the surface', () => {
    expect(nodeInk('#27272a').text).toBe('#ffffff');
    expect(nodeInk('#fef08a')).toEqual({ text: '#000000', placeholder: 'rgba(0,0,0,0.45)', addChildFill: 'rgba(0,0,0,0.15)' });
    expect(stickyInk('transparent').text).toBe('#1a1d21');
    expect(stickyInk('#27272a').text).toBe('#f4f4f5');
  });

  it.each([
    [undefined, 'dark', '#f4f4f5'],
    ['none', 'light', '#18181b'],
    ['transparent', 'dark', '#f4f4f5'],
    ['hsl(0, 0%, 100%)', 'dark', '#f4f4f5'],
    ['#808080', 'dark', '#18181b'], // brightness exactly 128 counts as light
    ['#7f7f7f', 'light', '#f4f4f5'],
    ['#fff', 'dark', '#18181b'],
  ] as const)('shape fill %s in the %s theme gives %s', (fill, theme, ink) => {
    expect(shapeLabelInk(fill, theme)).toBe(ink);
  });
});
