// A text box grows with its text, so its drawn size is not stored. Mounting and the overview still
// need to know where it may paint while it is not mounted: this estimates its box from the text,
// on the generous side, so a box is mounted a little early rather than missing while in view.

import type { Box } from '../../document/itemBounds';
import { TEXT_DEFAULTS } from '../../document/itemKinds';
import type { Item } from '../../document/types';

/** Average glyph advance as a share of the font size, wide enough for bold sans-serif text. */
const GLYPH_SHARE = 0.62;
/** Right-to-left text sets lines 1.55 apart, other text 1.35: take the larger. */
const LINE_SHARE = 1.55;
const PADDING_X = 32;
const PADDING_Y = 20;
const MIN_HEIGHT = 60;
/** Room for words that wrap early and for lists and headings in the rich text. */
const SLACK = 1.25;

export function estimatedTextBox(item: Item): Box {
  const fontSize = item.fontSize || TEXT_DEFAULTS.fontSize;
  const glyph = fontSize * GLYPH_SHARE;
  const paragraphs = (item.text ?? '').split('\n');
  const longest = Math.max(1, ...paragraphs.map((paragraph) => paragraph.length));
  const w = item.w && item.w > 0 ? item.w : longest * glyph + PADDING_X;
  const perLine = Math.max(1, Math.floor((w - PADDING_X) / glyph));
  const lines = paragraphs.reduce((sum, paragraph) => sum + Math.max(1, Math.ceil(paragraph.length / perLine)), 0);
  const h = Math.max(item.h || MIN_HEIGHT, (lines * fontSize * LINE_SHARE + PADDING_Y) * SLACK);
  return { x: item.x, y: item.y, w, h };
}
