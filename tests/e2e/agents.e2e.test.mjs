// Agents on the real app: the command-line client, clips, one-step batches, the screenshot route
// and the MCP server, judged from the board file as GET /api/board serves it.
import assert from 'node:assert/strict';
import { execFile, spawnSync } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { test } from 'node:test';
import { setTimeout as delay } from 'node:timers/promises';
import { promisify } from 'node:util';
import { Client } from '@modelcontextprotocol/sdk/client/index.js';
import { StdioClientTransport } from '@modelcontextprotocol/sdk/client/stdio.js';
import { PNG } from 'pngjs';
import { companionEndpoint as companion, makeProfile, profileEnvironment, projectDocument, startKorvo, waitForCompanion } from './harness.mjs';

const build = process.env.KORVO_BUILD ?? resolve(import.meta.dirname, '../../build');
const cli = join(build, 'resources/cli/korvo-cli.mjs');
function redPng(width, height) {
  const png = new PNG({ width, height });
  for (let i = 0; i < png.data.length; i += 4) png.data.set([255, 0, 0, 255], i);
  return `data:image/png;base64,${PNG.sync.write(png).toString('base64')}`;
}
// Small enough that its natural size is raised to the 40-unit minimum.
const RED_PNG = redPng(2, 2);

async function board() {
  return (await fetch(`${companion}/api/board`)).json();
}

/** The saved board once `ready` holds for it (saves land 250 ms after the last change). */
async function boardWhen(ready, what) {
  let last;
  for (let attempt = 0; attempt < 100; attempt += 1) {
    last = await board();
    if (ready(last)) return last;
    await delay(100);
  }
  assert.fail(`the board file never showed ${what}; last: ${JSON.stringify(last).slice(0, 400)}`);
}

const runCli = promisify(execFile);
const korvo = (...args) => runCli(process.execPath, [cli, ...args]);

async function post(path, payload) {
  const response = await fetch(`${companion}${path}`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify(payload),
  });
  assert.equal(response.status, 200, await response.clone().text());
}

async function withKorvo(profile, work) {
  const app = await startKorvo(profile);
  try {
    await waitForCompanion();
    // The editor listens once its canvas is up; what it is sent before that is not delivered.
    const status = app.browser.$('[data-testid="board-status"]');
    await app.browser.waitUntil(async () => (await status.isExisting()) && (await status.getText()) === 'Board loaded', {
      timeout: 30000,
    });
    await work(app);
  } finally {
    await app.stop();
    profile.remove();
  }
}

function seed(profile, items) {
  mkdirSync(dirname(profile.boardFile), { recursive: true });
  writeFileSync(profile.boardFile, JSON.stringify(projectDocument('Seeded', items)));
}

const byId = (saved, id) => saved.items.find((item) => item.id === id);

test('command-line client commands become items in the board file', async () => {
  await withKorvo(makeProfile(), async () => {
    await korvo('node', 'Main Idea', '--id', 'main', '--x', '0', '--y', '0', '--text', 'Key notes');
    await korvo('sticky', 'Quick inspiration', '--bg', '#fef08a', '--id', 'st');
    await korvo('text', 'Section Title', '--size', '28', '--id', 'tx');
    await korvo('image', RED_PNG, '--id', 'img');
    await korvo('mindmap', '--json', JSON.stringify({ id: 'root', title: 'Project', children: [{ id: 'c1', title: 'Research' }] }));
    await korvo('batch', '--json', JSON.stringify([{ action: 'add_node', id: 'a', title: 'Step 1' }, { action: 'add_node', id: 'b', title: 'Step 2', parentId: 'a' }]));
    await korvo('layout');
    await korvo('center');
    const saved = await boardWhen((b) => b.items.length >= 8 && b.connections.length >= 2, 'eight items');
    assert.deepEqual(
      ['main', 'st', 'tx', 'img', 'root', 'c1', 'a', 'b'].map((id) => byId(saved, id)?.kind),
      ['node', 'sticky', 'text', 'image', 'node', 'node', 'node', 'node'],
    );
    assert.equal(byId(saved, 'main').text, 'Key notes');
    assert.equal(byId(saved, 'st').bg, '#fef08a');
    assert.equal(byId(saved, 'tx').fontSize, 28);
    // The image takes its natural size, raised to at least 40 units a side.
    assert.deepEqual([byId(saved, 'img').w, byId(saved, 'img').h], [40, 40]);
    const joined = (from, to) => saved.connections.some((c) => c.fromId === from && c.toId === to);
    assert.ok(joined('root', 'c1') && joined('a', 'b'));
    // Auto layout puts a child 90 right of its parent's right edge.
    assert.equal(byId(saved, 'b').x, byId(saved, 'a').x + 220 + 90);
  });
});

test('clips posted as the extension does land at their masonry places, or in the open queue panel', async () => {
  await withKorvo(makeProfile(), async (app) => {
    await post('/api/text', { type: 'text', text: 'A short note', pageUrl: 'https://example.org/', target: 'board' });
    await post('/api/image', { type: 'image', src: RED_PNG, width: 320, height: 640, target: 'board' });
    await post('/api/text', { type: 'text', text: 'Third', target: 'board' });
    await post('/api/text', { type: 'text', text: 'Fourth', target: 'board' });
    const saved = await boardWhen((b) => b.items.length === 4, 'four clips');
    const [first, second, third, fourth] = saved.items;
    assert.deepEqual([first.kind, first.w, first.h, first.text], ['sticky', 320, 110, 'A short note']);
    assert.deepEqual([second.kind, second.x - first.x, second.y - first.y, second.h], ['image', 348, 0, 420]);
    assert.deepEqual([third.x - first.x, third.y - first.y], [696, 0]);
    assert.deepEqual([fourth.x - first.x, fourth.y - first.y], [0, 110 + 28]);

    pressKeysInWindow('q');
    await app.browser.$('.queue-panel').waitForExist({ timeout: 10000 });
    const queued = redPng(3, 5);
    await post('/api/image', { type: 'image', src: queued, target: 'queue' });
    // Past the clip guard's second, so that the queue's own duplicate rule is what refuses it.
    await delay(1300);
    await post('/api/image', { type: 'image', src: queued, target: 'queue' });
    await delay(500);
    const shown = await app.browser.execute(() => [...document.querySelectorAll('.queue-image img')].map((image) => image.getAttribute('src')));
    assert.deepEqual(shown, [queued]);
    assert.equal((await board()).items.length, 4);
  });
});

function pressKeysInWindow(keys) {
  const found = spawnSync('xdotool', ['search', '--sync', '--onlyvisible', '--name', 'Korvo'], { encoding: 'utf8' });
  const window = found.stdout.trim().split('\n')[0];
  assert.ok(window, `no Korvo window: ${found.stderr}`);
  for (const args of [['windowfocus', '--sync', window], ['key', '--clearmodifiers', keys]]) {
    const run = spawnSync('xdotool', args, { encoding: 'utf8' });
    assert.equal(run.status, 0, run.stderr);
  }
}

test('a batch sent as one history step is taken back by one Mod+Z', async () => {
  const profile = makeProfile();
  seed(profile, [{ id: 'kept', kind: 'node', x: 0, y: 0, w: 220, h: 200, title: 'Kept', text: '', color: '#b289ef' }]);
  await withKorvo(profile, async () => {
    await boardWhen((b) => b.items.length === 1, 'the seeded item');
    await post('/api/agent/command', {
      history: 'batch',
      commands: [
        { action: 'add_node', id: 'n1', x: 300, y: 0 },
        { action: 'add_sticky', id: 's1', x: 600, y: 0 },
        { action: 'connect', fromId: 'kept', toId: 'n1' },
        { action: 'update_item', id: 'kept', patch: { title: 'Changed' } },
      ],
    });
    await boardWhen((b) => b.items.length === 3 && b.connections.length === 1, 'the batch');
    pressKeysInWindow('ctrl+z');
    const undone = await boardWhen((b) => b.items.length === 1, 'the batch undone');
    assert.deepEqual(undone.items.map((item) => [item.id, item.title]), [['kept', 'Kept']]);
    assert.equal(undone.connections.length, 0);
  });
});

function decodePng(bytes) {
  assert.equal(bytes.readUInt32BE(0), 0x89504e47, 'a PNG signature');
  return PNG.sync.read(bytes);
}

/** Share of the picture's pixels within a small distance of the colour. */
function shareOf(png, [r, g, b]) {
  let near = 0;
  for (let i = 0; i < png.data.length; i += 4) {
    if (Math.abs(png.data[i] - r) + Math.abs(png.data[i + 1] - g) + Math.abs(png.data[i + 2] - b) < 40) near += 1;
  }
  return near / (png.width * png.height);
}

test('GET /api/screenshot draws the seeded items, and an MCP client drives the canvas through the tools', async () => {
  const profile = makeProfile();
  const card = (id, x, bg) => ({ id, kind: 'sticky', x, y: 0, w: 400, h: 400, text: '', bg });
  seed(profile, [card('red', 0, '#ff0000'), card('blue', 500, '#0000ff')]);
  await withKorvo(profile, async () => {
    await boardWhen((b) => b.items.length === 2, 'the seeded items');
    let response;
    for (let attempt = 0; attempt < 50; attempt += 1) {
      response = await fetch(`${companion}/api/screenshot?width=900`);
      if (response.status === 200) break;
      await delay(200);
    }
    assert.equal(response.headers.get('content-type'), 'image/png');
    const png = decodePng(Buffer.from(await response.arrayBuffer()));
    assert.equal(png.width, 900);
    assert.ok(shareOf(png, [255, 0, 0]) > 0.1, 'red sticky drawn');
    assert.ok(shareOf(png, [0, 0, 255]) > 0.1, 'blue sticky drawn');

    const client = new Client({ name: 'korvo-e2e', version: '1.0.0' });
    await client.connect(new StdioClientTransport({ command: process.execPath, args: [cli, 'mcp'], env: profileEnvironment(profile) }));
    try {
      const { tools } = await client.listTools();
      assert.ok(['add_sticky', 'batch', 'read_board', 'screenshot'].every((name) => tools.some((tool) => tool.name === name)));
      const added = await client.callTool({ name: 'add_sticky', arguments: { id: 'from-mcp', text: 'Hello from MCP', x: 0, y: 600 } });
      assert.equal(added.isError, undefined, JSON.stringify(added));
      await boardWhen((b) => byId(b, 'from-mcp')?.text === 'Hello from MCP', 'the MCP sticky');
      const picture = await client.callTool({ name: 'screenshot', arguments: { width: 400 } });
      assert.equal(picture.content[0].type, 'image');
      assert.equal(decodePng(Buffer.from(picture.content[0].data, 'base64')).width, 400);
    } finally {
      await client.close();
    }
  });
});
