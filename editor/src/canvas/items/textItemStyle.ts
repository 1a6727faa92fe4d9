// Typography and direction of a text item, from its record.

import type { CSSProperties } from 'react';
import { TEXT_DEFAULTS } from '../../document/itemKinds';
import type { Item } from '../../document/types';
import { containsArabicScript } from '../text/textDirection';

export interface TextItemLook {
  direction: 'auto' | 'rtl';
  /** Class names for alignment and list-marker placement. */
  classes: string;
  blockStyle: CSSProperties;
}

export function textItemLook(item: Item): TextItemLook {
  const rtl = containsArabicScript(`${item.text ?? ''}${item.html ?? ''}`);
  const align = item.align ?? (rtl ? 'center' : undefined);
  const decorations = [item.underline && 'underline', item.strike && 'line-through'].filter(Boolean).join(' ');
  const blockStyle: CSSProperties = {
    fontSize: item.fontSize ?? TEXT_DEFAULTS.fontSize,
    fontFamily: item.fontFamily ? `${item.fontFamily}, system-ui, sans-serif` : undefined,
    fontWeight: item.bold ? 700 : undefined,
    fontStyle: item.italic ? 'italic' : undefined,
    textDecorationLine: decorations || undefined,
    color: item.color ?? TEXT_DEFAULTS.color,
    background: item.highlight ?? TEXT_DEFAULTS.highlight,
    lineHeight: rtl ? 1.55 : 1.35,
    textAlign: align ?? 'start',
  };
  return {
    direction: rtl ? 'rtl' : 'auto',
    classes: align === 'center' ? 'is-centred' : '',
    blockStyle,
  };
}
