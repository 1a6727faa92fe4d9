// Rich-text cleaning: stored or pasted markup is reduced to simple inline formatting, lists and safe
// links before it is ever shown, so that it can never carry active content.

import { cleanHref } from './cleanLink';
import { cleanStyle } from './cleanStyle';

const DROPPED_WITH_CONTENT = new Set([
  'SCRIPT',
  'STYLE',
  'IFRAME',
  'OBJECT',
  'EMBED',
  'SVG',
  'MATH',
  'NOSCRIPT',
  'TEMPLATE',
  'AUDIO',
  'VIDEO',
  'SOURCE',
  'TRACK',
  'CANVAS',
  'PORTAL',
  'FOREIGN_OBJECT',
  'FOREIGNOBJECT',
  'ANNOTATION-XML',
  'BASE',
  'LINK',
  'META',
  'FORM',
  'INPUT',
  'BUTTON',
  'TEXTAREA',
  'SELECT',
  'OPTION',
  'ISINDEX',
  'FRAME',
  'FRAMESET',
  'APPLET',
  'MARQUEE',
]);
const FOREIGN_NAMESPACES = new Set(['http://www.w3.org/2000/svg', 'http://www.w3.org/1998/Math/MathML']);

const KEPT_ATTRIBUTES: Record<string, readonly string[]> = {
  SPAN: ['style', 'dir'],
  DIV: ['style', 'dir'],
  P: ['style', 'dir'],
  UL: ['dir'],
  OL: ['dir'],
  LI: ['dir'],
  A: ['href', 'target', 'rel'],
  B: [],
  STRONG: [],
  I: [],
  EM: [],
  U: [],
  S: [],
  STRIKE: [],
  BR: [],
};
const DIRECTIONS = new Set(['ltr', 'rtl', 'auto']);
const MAX_PASSES = 3;

function cleanAttributes(element: Element, kept: readonly string[]): void {
  for (const { name } of [...element.attributes]) {
    if (name.toLowerCase().startsWith('on') || !kept.includes(name)) element.removeAttribute(name);
  }
  const dir = element.getAttribute('dir');
  if (dir !== null) {
    const normalised = dir.trim().toLowerCase();
    if (DIRECTIONS.has(normalised)) element.setAttribute('dir', normalised);
    else element.removeAttribute('dir');
  }
  const style = element.getAttribute('style');
  if (style !== null) {
    const cleaned = cleanStyle(style);
    if (cleaned) element.setAttribute('style', cleaned);
    else element.removeAttribute('style');
  }
  if (element.tagName === 'A') cleanAnchor(element);
}

function cleanAnchor(anchor: Element): void {
  const href = anchor.getAttribute('href');
  const cleaned = href === null ? null : cleanHref(href);
  if (cleaned === null) {
    for (const name of ['href', 'target', 'rel']) anchor.removeAttribute(name);
    return;
  }
  anchor.setAttribute('href', cleaned);
  anchor.setAttribute('rel', 'noopener noreferrer');
  if ((anchor.getAttribute('target') ?? '').toLowerCase() === '_blank') anchor.setAttribute('target', '_blank');
  else anchor.removeAttribute('target');
}

function cleanChildren(parent: ParentNode): void {
  for (const child of [...parent.childNodes]) {
    if (child.nodeType !== Node.ELEMENT_NODE) continue;
    const element = child as Element;
    const name = element.tagName.toUpperCase();
    if (DROPPED_WITH_CONTENT.has(name) || FOREIGN_NAMESPACES.has(element.namespaceURI ?? '')) {
      element.remove();
      continue;
    }
    cleanChildren(element);
    const kept = KEPT_ATTRIBUTES[name];
    if (kept) cleanAttributes(element, kept);
    else element.replaceWith(...element.childNodes);
  }
}

function cleanOnce(html: string): string {
  // A template's content is inert: nothing in it loads or runs while it is being cleaned.
  const template = document.createElement('template');
  template.innerHTML = html;
  cleanChildren(template.content);
  return template.innerHTML;
}

/** Cleans rich text for display. Any failure yields the empty string. */
export function cleanRichHtml(html: string): string {
  try {
    let current = String(html);
    for (let pass = 0; pass < MAX_PASSES; pass++) {
      const next = cleanOnce(current);
      if (next === current) break;
      current = next;
    }
    return current;
  } catch {
    return '';
  }
}
