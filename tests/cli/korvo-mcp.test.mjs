// Runs the bundled MCP server through `korvo-cli.mjs mcp` with the protocol's own client, against a
// recording HTTP server on loopback.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { existsSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

const ROOT = fileURLToPath(new URL('../../', import.meta.url));
const BUILD = process.env.KORVO_BUILD ?? `${ROOT}build`;
const CLI = `${BUILD}/resources/cli/korvo-cli.mjs`;
const SDK = `${ROOT}resources/mcp/node_modules/@modelcontextprotocol/sdk/dist/esm/client`;
const PORT = 48212;
const PNG = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 1, 2, 3]);

let server;
const received = [];

before(async () => {
  server = createServer((req, res) => {
    const chunks = [];
    req.on('data', (chunk) => chunks.push(chunk));
    req.on('end', () => {
      const body = Buffer.concat(chunks).toString('utf8');
      received.push({ method: req.method, url: req.url, body });
      if (req.url.startsWith('/api/screenshot')) {
        res.writeHead(200, { 'Content-Type': 'image/png' });
        return res.end(PNG);
      }
      if (req.url === '/api/board') {
        res.writeHead(200, { 'Content-Type': 'application/json' });
        return res.end('{"items":[{"id":"x"}]}');
      }
      const payload = JSON.parse(body);
      if (payload.action === 'delete_item') {
        res.writeHead(400, { 'Content-Type': 'application/json' });
        return res.end('{"error":"refused for the test","ok":false}');
      }
      res.writeHead(200, { 'Content-Type': 'application/json' });
      res.end(`{"accepted":true,"count":${payload.commands?.length ?? 1},"ok":true}`);
    });
  });
  await new Promise((resolve) => server.listen(PORT, '127.0.0.1', resolve));
});

after(() => new Promise((resolve) => server.close(resolve)));

test('the MCP server offers the agent tools and relays them to Korvo', { skip: !existsSync(CLI) && 'build first' }, async () => {
  const { Client } = await import(`${SDK}/index.js`);
  const { StdioClientTransport } = await import(`${SDK}/stdio.js`);
  const client = new Client({ name: 'korvo-test', version: '1.0.0' });
  await client.connect(
    new StdioClientTransport({ command: process.execPath, args: [CLI, 'mcp'], env: { ...process.env, KORVO_ENDPOINT: `http://127.0.0.1:${PORT}` } }),
  );
  try {
    const { tools } = await client.listTools();
    const names = tools.map((tool) => tool.name);
    for (const name of ['add_node', 'add_sticky', 'add_image', 'connect', 'create_mindmap', 'batch', 'read_board', 'screenshot']) {
      assert.ok(names.includes(name), name);
    }
    const sticky = tools.find((tool) => tool.name === 'add_sticky');
    assert.deepEqual(Object.keys(sticky.inputSchema.properties).sort(), ['bg', 'h', 'id', 'text', 'w', 'x', 'y']);

    const added = await client.callTool({ name: 'add_sticky', arguments: { text: 'hi', x: 10, y: 20 } });
    assert.equal(added.isError, undefined);
    assert.deepEqual(JSON.parse(received.at(-1).body), { action: 'add_sticky', text: 'hi', x: 10, y: 20 });

    await client.callTool({ name: 'batch', arguments: { history: 'batch', commands: [{ action: 'add_node', id: 'a' }] } });
    assert.deepEqual(JSON.parse(received.at(-1).body), { history: 'batch', commands: [{ action: 'add_node', id: 'a' }] });

    const refused = await client.callTool({ name: 'delete_item', arguments: { id: 'x' } });
    assert.equal(refused.isError, true);
    assert.equal(refused.content[0].text, 'Korvo refused the payload: refused for the test');

    const picture = await client.callTool({ name: 'screenshot', arguments: { width: 640 } });
    assert.deepEqual(picture.content[0], { type: 'image', data: PNG.toString('base64'), mimeType: 'image/png' });
    assert.equal(received.at(-1).url, '/api/screenshot?width=640');

    const board = await client.callTool({ name: 'read_board', arguments: {} });
    assert.equal(board.content[0].text, '{"items":[{"id":"x"}]}');
  } finally {
    await client.close();
  }
});
