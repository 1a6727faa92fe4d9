// Typed list markers: "- ", "* ", "• " start a bulleted list and "1. ", "1) ", "1- " a numbered one.

import { collapseAt } from './caret';
import { fixListDirections } from './listDirections';
import { detectDirection } from './textDirection';

const BULLET_MARKERS = new Set(['-', '*', '•']);
const NUMBER_MARKER = /^[1١][.\-)]$/;
const LEADING_MARKS_AND_SPACES = /^[\u200e\u200f\s]*/;

function listKindFor(marker: string): 'UL' | 'OL' | null {
  if (BULLET_MARKERS.has(marker)) return 'UL';
  return NUMBER_MARKER.test(marker) ? 'OL' : null;
}

/**
 * Called for a typed space. Turns the current text run into a list when the text before the caret is a
 * list marker, and returns true when it did (the space must then not be typed).
 */
export function applyListShortcut(block: HTMLElement): boolean {
  const selection = block.ownerDocument.getSelection();
  if (!selection || selection.rangeCount === 0 || !selection.isCollapsed) return false;
  const run = selection.anchorNode;
  if (!run || run.nodeType !== Node.TEXT_NODE || !block.contains(run)) return false;
  if (run.parentElement?.closest('li') && block.contains(run.parentElement.closest('li'))) return false;

  const text = (run as Text).data;
  const caret = selection.anchorOffset;
  const kind = listKindFor(text.slice(0, caret).replace(LEADING_MARKS_AND_SPACES, ''));
  if (!kind) return false;

  const doc = block.ownerDocument;
  const rest = text.slice(caret);
  const direction = detectDirection(rest || (block.textContent ?? ''));
  const list = doc.createElement(kind);
  const item = doc.createElement('li');
  list.setAttribute('dir', direction);
  item.setAttribute('dir', direction);
  item.append(rest ? doc.createTextNode(rest) : doc.createElement('br'));
  list.append(item);

  const line = run.parentElement;
  const lineIsDirectChild = line !== null && line !== block && line.parentNode === block && (line.tagName === 'DIV' || line.tagName === 'P');
  (lineIsDirectChild ? line : (run as Text)).replaceWith(list);

  collapseAt(block, item.firstChild instanceof Text ? item.firstChild : item, 0);
  fixListDirections(block);
  return true;
}
