// The rich-text cleaner in a real browser: the same table as the jsdom run, and a corpus of hostile
// markup that must come out inert, both through the cleaner alone and through the editor's text items.

import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { build } from 'vite';
import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import { CLEANING_CASES } from '../src/canvas/text/cleanHtml.cases';
import { openEditor, useBrowser, type EditorPage } from './harness';
import { XSS_VECTORS } from './xssVectors';

declare global {
  interface Window {
    KorvoCleaner: { cleanRichHtml(html: string): string };
    __tripped: string[];
  }
}

useBrowser();

let cleanerBundle = '';
beforeAll(async () => {
  const output = await build({
    configFile: false,
    logLevel: 'silent',
    build: {
      write: false,
      minify: false,
      lib: { entry: join(import.meta.dirname, '../src/canvas/text/cleanHtml.ts'), formats: ['iife'], name: 'KorvoCleaner' },
    },
  });
  const results = Array.isArray(output) ? output : [output];
  const chunk = results.flatMap((result) => ('output' in result ? result.output : [])).find((file) => file.type === 'chunk');
  if (!chunk || chunk.type !== 'chunk') throw new Error('cleaner bundle missing');
  cleanerBundle = chunk.code;
});

let editor: EditorPage;
afterEach(async () => editor?.close());

function tripwire() {
  window.__tripped = [];
  for (const name of ['alert', 'confirm', 'prompt', 'print'] as const) {
    (window as unknown as Record<string, unknown>)[name] = (...args: unknown[]) => window.__tripped.push(`${name}(${args.join(',')})`);
  }
}

/** Arms a tripwire from the page's first script on: any of these calls means a vector ran script. */
async function armTripwire(editor: EditorPage) {
  await editor.context.addInitScript(tripwire);
  await editor.page.evaluate(tripwire);
}

const ALLOWED_TAGS = new Set(['B', 'STRONG', 'I', 'EM', 'U', 'S', 'STRIKE', 'SPAN', 'DIV', 'P', 'BR', 'A', 'UL', 'OL', 'LI']);

/** Problems in a live subtree: elements, attributes or addresses the cleaner must never let through. */
function findViolations(page: Page, selector: string) {
  return page.evaluate(
    ({ selector, allowed }) => {
      const problems: string[] = [];
      for (const root of document.querySelectorAll(selector)) {
        for (const element of root.querySelectorAll('*')) {
          if (!allowed.includes(element.tagName) || element.namespaceURI !== 'http://www.w3.org/1999/xhtml')
            problems.push(`element ${element.tagName}`);
          for (const attribute of element.attributes) {
            if (/^on/i.test(attribute.name)) problems.push(`attribute ${attribute.name}`);
            if (/url\(|expression|javascript|behavior|binding|@import/i.test(attribute.value) && attribute.name !== 'href')
              problems.push(`value ${attribute.value}`);
          }
          if (element instanceof HTMLAnchorElement && element.hasAttribute('href')) {
            const protocol = new URL(element.getAttribute('href')!, 'https://base.invalid/').protocol;
            if (!['http:', 'https:', 'mailto:'].includes(protocol) || element.getAttribute('href')!.startsWith('//'))
              problems.push(`href ${element.href}`);
          }
        }
      }
      return problems;
    },
    { selector, allowed: [...ALLOWED_TAGS] },
  );
}

describe('rich-text cleaning in Chromium', () => {
  it('gives the same results as the jsdom table', async () => {
    editor = await openEditor();
    await editor.page.addScriptTag({ content: cleanerBundle });
    const actual = await editor.page.evaluate(
      (cases) => cases.map(([, input]) => window.KorvoCleaner.cleanRichHtml(input)),
      CLEANING_CASES.map((c) => [...c]),
    );
    expect(actual).toEqual(CLEANING_CASES.map(([, , expected]) => expected));
  });

  it('neutralises every vector of the corpus when its result is put live into the page', async () => {
    editor = await openEditor();
    const { page } = editor;
    await page.addScriptTag({ content: cleanerBundle });
    await armTripwire(editor);
    await page.evaluate(
      (vectors) => {
        // A control: the same kind of vector uncleaned must trip the wire, or the check proves nothing.
        const control = document.createElement('div');
        control.innerHTML = '<img src=x onerror="alert(\'control\')">';
        document.body.append(control);
        const host = document.createElement('div');
        host.id = 'xss-host';
        document.body.append(host);
        for (const vector of vectors) {
          const cell = document.createElement('div');
          cell.className = 'xss-cell';
          cell.innerHTML = window.KorvoCleaner.cleanRichHtml(vector);
          host.append(cell);
        }
      },
      [...XSS_VECTORS],
    );
    // Give loads, errors, focus and toggles a chance to fire.
    await page.mouse.move(5, 5);
    await page.mouse.move(600, 400);
    await page.waitForTimeout(500);
    expect(await page.evaluate(() => window.__tripped)).toEqual(['alert(control)']);
    expect(await findViolations(page, '.xss-cell')).toEqual([]);
  });

  it('shows hostile html of text items without running anything', async () => {
    const items = XSS_VECTORS.map((html, index) => ({
      id: `t${index}`,
      kind: 'text' as const,
      x: (index % 10) * 120,
      y: Math.floor(index / 10) * 90,
      w: 110,
      h: 60,
      text: 'x',
      html,
    }));
    editor = await openEditor({ items });
    const { page } = editor;
    const dialogs: string[] = [];
    page.on('dialog', (dialog) => {
      dialogs.push(dialog.message());
      void dialog.dismiss();
    });
    await armTripwire(editor);
    await page.reload();
    await page.waitForFunction((count) => document.querySelectorAll('.text-item').length === count, items.length);
    await page.mouse.move(300, 300);
    await page.waitForTimeout(500);
    expect(await page.evaluate(() => window.__tripped)).toEqual([]);
    expect(dialogs).toEqual([]);
    expect(await findViolations(page, '.text-item__block')).toEqual([]);
  });
});
