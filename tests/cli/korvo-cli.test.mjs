// Runs the command-line client as a child process against a recording HTTP server on loopback.
import { test, before, after, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { spawn } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const CLI = fileURLToPath(new URL('../../resources/cli/korvo-cli.mjs', import.meta.url));
const PORT = 48210;
const UNUSED_PORT = 48211;
const ENDPOINT = `http://127.0.0.1:${PORT}`;
const BOARD = '{"title":"Saved","items":[],"connections":[]}';

let server;
let received = [];
let nextAnswer;

before(async () => {
  server = createServer((req, res) => {
    const chunks = [];
    req.on('data', (chunk) => chunks.push(chunk));
    req.on('end', () => {
      const body = Buffer.concat(chunks).toString('utf8');
      received.push({ method: req.method, url: req.url, host: req.headers.host, type: req.headers['content-type'], body });
      const answer = nextAnswer(req, body);
      res.writeHead(answer.status, { 'Content-Type': answer.type ?? 'application/json' });
      res.end(answer.body);
    });
  });
  await new Promise((resolve) => server.listen(PORT, '127.0.0.1', resolve));
});

after(() => new Promise((resolve) => server.close(resolve)));

beforeEach(() => {
  received = [];
  nextAnswer = (req, body) => {
    if (req.url === '/api/status') return { status: 200, body: '{"app":"korvo","status":"ok","version":"1.2.1"}' };
    if (req.url === '/api/board') return { status: 200, body: BOARD };
    const payload = JSON.parse(body);
    const count = Array.isArray(payload.commands) ? payload.commands.length : 1;
    return { status: 200, body: `{"accepted":true,"count":${count},"ok":true}` };
  };
});

function runCli(args, env = {}) {
  return new Promise((resolve) => {
    const child = spawn(process.execPath, [CLI, ...args], { env: { ...process.env, KORVO_ENDPOINT: ENDPOINT, ...env } });
    let stdout = '';
    let stderr = '';
    child.stdout.on('data', (chunk) => (stdout += chunk));
    child.stderr.on('data', (chunk) => (stderr += chunk));
    child.on('close', (code) => resolve({ code, stdout, stderr }));
  });
}

const tree = { title: 'Project', children: [{ title: 'Research' }, { title: 'Design', text: 'Notes' }] };
const batch = [
  { action: 'add_node', id: 'a', title: 'Step 1' },
  { action: 'add_node', id: 'b', title: 'Step 2', parentId: 'a' },
  { action: 'auto_layout' },
];

test('each editing subcommand posts its agent payload to /api/cli', async () => {
  const cases = [
    [['node', 'Main Idea', '--text', 'Key notes', '--color', '#b289ef'], { action: 'add_node', title: 'Main Idea', text: 'Key notes', color: '#b289ef' }],
    [['node', 'Child', '--parent', 'n1', '--id', 'n2', '--x', '10', '--y', '-20.5'], { action: 'add_node', title: 'Child', parentId: 'n1', id: 'n2', x: 10, y: -20.5 }],
    [['sticky', 'Quick inspiration', '--bg', '#fef08a'], { action: 'add_sticky', text: 'Quick inspiration', bg: '#fef08a' }],
    [['text', 'Section Title', '--size', '28'], { action: 'add_text', text: 'Section Title', fontSize: 28 }],
    [['image', 'https://example.org/a.png', '--w', '300'], { action: 'add_image', src: 'https://example.org/a.png', w: 300 }],
    [['mindmap', '--json', JSON.stringify(tree)], { action: 'create_mindmap', root: tree }],
    [['batch', '--json', JSON.stringify(batch)], { commands: batch }],
    [['layout'], { action: 'auto_layout' }],
    [['center'], { action: 'reset_view' }],
  ];
  for (const [args, payload] of cases) {
    received = [];
    const result = await runCli(args);
    assert.equal(result.code, 0, `${args.join(' ')}: ${result.stderr}`);
    assert.equal(received.length, 1, args.join(' '));
    assert.equal(received[0].method, 'POST');
    assert.equal(received[0].url, '/api/cli');
    assert.equal(received[0].host, `127.0.0.1:${PORT}`);
    assert.equal(received[0].type, 'application/json');
    assert.deepEqual(JSON.parse(received[0].body), payload, args.join(' '));
  }
});

test('status and board read their routes', async () => {
  const status = await runCli(['status']);
  assert.equal(status.code, 0);
  assert.match(status.stdout, /Korvo is running \(version 1\.2\.1\)/);
  const board = await runCli(['board']);
  assert.equal(board.code, 0);
  assert.equal(board.stdout, `${BOARD}\n`);
  assert.deepEqual(received.map((r) => `${r.method} ${r.url}`), ['GET /api/status', 'GET /api/board']);
});

test('JSON output prints the answers for agents', async () => {
  const posted = await runCli(['batch', '--json', JSON.stringify(batch), '--output', 'json']);
  assert.equal(posted.code, 0);
  assert.deepEqual(JSON.parse(posted.stdout), { accepted: true, count: 3, ok: true });
  const status = await runCli(['status', '--output=json']);
  assert.equal(JSON.parse(status.stdout).app, 'korvo');
});

test('a refused payload exits 1 with Korvo\'s message', async () => {
  nextAnswer = () => ({ status: 400, body: '{"error":"commands array cannot be empty","ok":false}' });
  const plain = await runCli(['batch', '--json', '[]']);
  assert.equal(plain.code, 1);
  assert.equal(plain.stderr, 'Korvo refused the payload: commands array cannot be empty\n');
  const json = await runCli(['batch', '--json', '[]', '--output', 'json']);
  assert.equal(json.code, 1);
  assert.deepEqual(JSON.parse(json.stdout), { error: 'commands array cannot be empty', ok: false });
});

test('screenshot saves the PNG it reads, and reports a refused one', async () => {
  const png = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 1, 2, 255]);
  nextAnswer = () => ({ status: 200, type: 'image/png', body: png });
  const out = join(mkdtempSync(join(tmpdir(), 'korvo-cli-')), 'shot.png');
  const saved = await runCli(['screenshot', '--out', out, '--view', '--width', '800']);
  assert.equal(saved.code, 0, saved.stderr);
  assert.deepEqual(readFileSync(out), png);
  assert.equal(received[0].url, '/api/screenshot?view=1&width=800');

  nextAnswer = () => ({ status: 504, body: '{"error":"The editor did not answer within 10 seconds","ok":false}' });
  const late = await runCli(['screenshot', '--out', out]);
  assert.equal(late.code, 1);
  assert.equal(late.stderr, 'Korvo answered HTTP 504: The editor did not answer within 10 seconds\n');
  assert.deepEqual(readFileSync(out), png);
});

test('Korvo not running exits 1 with a plain message', async () => {
  for (const env of [{ KORVO_ENDPOINT: `http://127.0.0.1:${UNUSED_PORT}` }, {}]) {
    const args = env.KORVO_ENDPOINT ? ['status'] : ['status', '--endpoint', `http://127.0.0.1:${UNUSED_PORT}`];
    const result = await runCli(args, env);
    assert.equal(result.code, 1);
    assert.equal(result.stderr, `Korvo is not running (nothing answered at http://127.0.0.1:${UNUSED_PORT}). Start Korvo and try again.\n`);
  }
  assert.equal(received.length, 0);
});

test('bad usage exits 2 and sends nothing', async () => {
  const cases = [
    [[], /Missing command/],
    [['paint'], /Unknown command "paint"/],
    [['node'], /Missing node title/],
    [['node', 'A', '--bg', '#fff'], /--bg does not apply to node/],
    [['text', 'A', '--size', 'big'], /--size needs a number/],
    [['batch', '--json', '{not json'], /--json is not valid JSON/],
    [['batch'], /batch needs --json/],
    [['mindmap', '--json', '[1]'], /mindmap --json needs an object/],
    [['status', '--endpoint', 'ftp://127.0.0.1'], /must be an http:\/\/ address/],
    [['layout', '--unknown'], /Unknown option/],
    [['screenshot', '--width', '5000'], /--width needs a whole number of pixels from 1 to 4096/],
  ];
  for (const [args, message] of cases) {
    const result = await runCli(args);
    assert.equal(result.code, 2, args.join(' '));
    assert.match(result.stderr, message, args.join(' '));
  }
  assert.equal(received.length, 0);
});

test('--help lists every subcommand and exits 0', async () => {
  const result = await runCli(['--help']);
  assert.equal(result.code, 0);
  for (const name of ['status', 'board', 'node', 'sticky', 'text', 'image', 'mindmap', 'batch', 'layout', 'center', 'screenshot', 'mcp']) {
    assert.match(result.stdout, new RegExp(`^  ${name}\\b`, 'm'), name);
  }
});
