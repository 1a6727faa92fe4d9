import { describe, expect, it } from 'vitest';
import type { Item } from '../../document/types';
import { textItemLook } from './textItemStyle';

const textItem = (patch: Partial<Item>): Item => ({ id: 't', kind: 'text', x: 0, y: 0, w: 240, h: 60, text: 'Hello', ...patch });

describe('text item look', () => {
  it('Arabic text reads right to left, taller, centred unless aligned', () => {
    const arabic = textItemLook(textItem({ text: 'مرحبا بالعالم' }));
    expect(arabic.direction).toBe('rtl');
    expect(arabic.blockStyle.lineHeight).toBe(1.55);
    expect(arabic.blockStyle.textAlign).toBe('center');
    expect(arabic.classes).toBe('is-centred');
    expect(textItemLook(textItem({ text: 'مرحبا', align: 'right' })).blockStyle.textAlign).toBe('right');
    // Arabic only inside the rich form still decides.
    expect(textItemLook(textItem({ text: 'x', html: '<b>سلام</b>' })).direction).toBe('rtl');
  });

  it('other text keeps automatic direction and its natural start', () => {
    const look = textItemLook(textItem({}));
    expect(look.direction).toBe('auto');
    expect(look.blockStyle).toMatchObject({ lineHeight: 1.35, textAlign: 'start', fontSize: 24, color: '#09090b', background: '#b289ef' });
  });

  it('maps the typography fields', () => {
    const look = textItemLook(
      textItem({
        bold: true,
        italic: true,
        underline: true,
        strike: true,
        fontFamily: 'Inter',
        fontSize: 40,
        color: '#fff',
        highlight: 'transparent',
      }),
    );
    expect(look.blockStyle).toMatchObject({
      fontWeight: 700,
      fontStyle: 'italic',
      textDecorationLine: 'underline line-through',
      fontFamily: 'Inter, system-ui, sans-serif',
      fontSize: 40,
      color: '#fff',
      background: 'transparent',
    });
  });
});
