// The "Connect AI Agent" dialog in a browser, where the native core is absent: its assumed bridge,
// its tabs, copying the script and the test node.

import { afterEach, describe, expect, it } from 'vitest';
import { openEditor, useBrowser, type EditorPage } from './harness';

useBrowser();

let editor: EditorPage;
afterEach(async () => editor?.close());

describe('the Connect AI Agent dialog', () => {
  it('shows each agent its instructions, copies them and adds the test node', async () => {
    editor = await openEditor();
    const { page, context } = editor;
    await context.grantPermissions(['clipboard-read', 'clipboard-write']);
    await page.click('#leftControls [aria-label="Menu"]');
    await page.getByText('Connect AI Agent (CLI)').click();
    const dialog = page.getByRole('dialog', { name: 'Connect AI Agent' });
    await expect.poll(() => dialog.getByText('Bridge live').isVisible()).toBe(true);
    const script = dialog.getByTestId('agent-script');
    // Without the native core: not installed, so node with the (unknown) script path.
    expect((await script.textContent())?.split('\n').slice(0, 3)).toEqual([
      '# Korvo Canvas Tool for OpenCode',
      'You can directly read and build on my live Korvo Desktop infinite canvas using the Korvo CLI:',
      '- CLI command: `node ""`',
    ]);
    expect(await dialog.getByRole('button', { name: 'Finder' }).isVisible()).toBe(true);

    await dialog.getByRole('tab', { name: 'MCP' }).click();
    expect(JSON.parse((await script.textContent()) ?? '')).toEqual({ mcpServers: { korvo: { command: 'node', args: ['', 'mcp'] } } });

    await dialog.getByRole('tab', { name: 'Claude Code' }).click();
    await dialog.getByRole('button', { name: 'Copy Script' }).click();
    await expect.poll(() => dialog.getByRole('button', { name: 'Copied!' }).isVisible()).toBe(true);
    expect(await page.evaluate(() => navigator.clipboard.readText())).toBe(await script.textContent());
    await expect.poll(() => page.getByText('Copied Claude Code CLI script').isVisible()).toBe(true);

    await dialog.getByRole('button', { name: 'Test Canvas' }).click();
    expect(await editor.store((s) => s.items.map((i) => [i.kind, i.title, i.text]))).toEqual([
      ['node', 'Claude Code Connected', 'Korvo CLI bridge is live on 127.0.0.1:48123'],
    ]);
    await page.keyboard.press('Escape');
    await expect.poll(() => dialog.isVisible()).toBe(false);
  });
});
