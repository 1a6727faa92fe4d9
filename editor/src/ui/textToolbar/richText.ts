// Conversions between a text item's plain text and its list or link html.

import type { Item } from '../../document/types';

export type ListKind = 'bulleted' | 'numbered';

const ARABIC = /[\u0600-\u06FF\u0750-\u077F\u08A0-\u08FF\uFB50-\uFDFF\uFE70-\uFEFF]/;
const LATIN = /[A-Za-z\u00C0-\u024F]/;

function parse(html: string): HTMLElement {
  return new DOMParser().parseFromString(`<body>${html}</body>`, 'text/html').body;
}

export function escapeHtml(text: string): string {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
}

/** The plain text of list or block html: one line per list item or block, else the text itself. */
export function textFromHtml(html: string): string {
  const body = parse(html);
  const texts = (selector: string) => [...body.querySelectorAll(selector)].map((node) => (node.textContent ?? '').trim());
  if (body.querySelector('li')) return texts('li').join('\n');
  if (body.querySelector('p, div')) return texts('p, div').join('\n');
  return (body.textContent ?? '').replace(/\n{3,}/g, '\n').trim();
}

export function listKindOf(html: string | undefined): ListKind | null {
  if (!html) return null;
  const body = parse(html);
  if (body.querySelector('ol')) return 'numbered';
  if (body.querySelector('ul')) return 'bulleted';
  return null;
}

/** The patch that turns the item into the chosen list, or back into plain text when it is one already. */
export function listPatch(item: Item, kind: ListKind): Partial<Item> {
  if (listKindOf(item.html) === kind) return { html: undefined, text: textFromHtml(item.html ?? '') };
  const text = item.html ? textFromHtml(item.html) : (item.text ?? '');
  const listDir = ARABIC.test(text) ? 'rtl' : 'auto';
  const rows = text.split('\n').map((line) => {
    const dir = ARABIC.test(line) ? 'rtl' : LATIN.test(line) ? 'ltr' : listDir;
    return `<li dir="${dir}">${line === '' ? '<br>' : escapeHtml(line)}</li>`;
  });
  const tag = kind === 'numbered' ? 'ol' : 'ul';
  return { html: `<${tag} dir="${listDir}">${rows.join('')}</${tag}>`, text };
}

/** The patch that wraps the whole content in one link, or null for an empty or refused address. */
export function linkPatch(item: Item, typed: string): Partial<Item> | null {
  const trimmed = typed.trim();
  if (trimmed === '') return null;
  const address = /^[a-z]+:/i.test(trimmed) ? trimmed : `https://${trimmed}`;
  let url: URL;
  try {
    url = new URL(address);
  } catch {
    return null;
  }
  if (!['http:', 'https:', 'mailto:'].includes(url.protocol)) return null;
  const content = item.html?.trim() ? item.html : item.text ? escapeHtml(item.text) : escapeHtml(address);
  return { html: `<a href="${escapeHtml(address)}" target="_blank" rel="noopener noreferrer">${content}</a>` };
}

export const clampFontSize = (value: number) => (Number.isNaN(value) ? 8 : Math.min(200, Math.max(8, value)));
