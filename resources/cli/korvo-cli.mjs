#!/usr/bin/env node
// Korvo command-line client: drives the open Korvo canvas through its loopback companion server.
// Node 18 or later, no dependencies. Exit status: 0 success, 1 Korvo unreachable or refusing, 2 bad usage.
import { request } from 'node:http';
import { readFileSync } from 'node:fs';
import { parseArgs } from 'node:util';

const DEFAULT_ENDPOINT = 'http://127.0.0.1:48123';
const TIMEOUT_MS = 10_000;

const USAGE = `Usage: korvo <command> [options]

Commands:
  status                         Check that Korvo is running
  board                          Print the current board JSON (as last saved)
  node <title>                   Add a mind-map node
        [--text <notes>] [--color <#hex>] [--parent <id>]
  sticky <text> [--bg <#hex>]    Add a sticky note
  text <text> [--size <px>] [--color <#hex>]
                                 Add a text box
  image <address>                Add an image from an http(s) or data: address
  mindmap --json <tree>          Add a whole mind map; the tree is
                                 {"title":..., "text":..., "children":[...]}
  batch --json <commands>        Run a JSON array of agent commands in one go
  layout                         Tidy the mind map layout
  center                         Fit all items into the view

Item options: --id <id> (to refer to the item later), --x <n> --y <n>, --w <n> --h <n>
--json - reads the JSON from standard input.

General options:
  --endpoint <url>   Korvo's address (default ${DEFAULT_ENDPOINT}, or $KORVO_ENDPOINT)
  --output json      Print Korvo's JSON answers (and errors as {"ok":false,"error":...})
  -h, --help         Show this help
`;

const OPTIONS = {
  text: { type: 'string' },
  color: { type: 'string' },
  parent: { type: 'string' },
  bg: { type: 'string' },
  size: { type: 'string' },
  json: { type: 'string' },
  id: { type: 'string' },
  x: { type: 'string' },
  y: { type: 'string' },
  w: { type: 'string' },
  h: { type: 'string' },
  endpoint: { type: 'string' },
  output: { type: 'string' },
  help: { type: 'boolean', short: 'h' },
};

const PLACEMENT = ['id', 'x', 'y', 'w', 'h'];

class UsageError extends Error {}
class KorvoError extends Error {
  constructor(message, answer) {
    super(message);
    this.answer = answer;
  }
}

function number(options, name) {
  const value = Number(options[name]);
  if (options[name] === undefined) return undefined;
  if (options[name].trim() === '' || !Number.isFinite(value)) {
    throw new UsageError(`--${name} needs a number, not "${options[name]}"`);
  }
  return value;
}

function placement(options) {
  return {
    id: options.id,
    x: number(options, 'x'),
    y: number(options, 'y'),
    w: number(options, 'w'),
    h: number(options, 'h'),
  };
}

function needText(positionals, what) {
  const text = positionals.join(' ');
  if (text === '') throw new UsageError(`Missing ${what}`);
  return text;
}

function readJsonOption(options, command) {
  if (options.json === undefined) throw new UsageError(`${command} needs --json`);
  const text = options.json === '-' ? readFileSync(0, 'utf8') : options.json;
  try {
    return JSON.parse(text);
  } catch (error) {
    throw new UsageError(`--json is not valid JSON: ${error.message}`);
  }
}

const isObject = (value) => value !== null && typeof value === 'object' && !Array.isArray(value);

// Each subcommand: the options it accepts and the agent payload it posts (or the GET route it reads).
const COMMANDS = {
  status: { options: [], get: '/api/status' },
  board: { options: [], get: '/api/board' },
  node: {
    options: ['text', 'color', 'parent', ...PLACEMENT],
    payload: (args, o) => ({
      action: 'add_node',
      title: needText(args, 'node title'),
      text: o.text,
      color: o.color,
      parentId: o.parent,
      ...placement(o),
    }),
  },
  sticky: {
    options: ['bg', ...PLACEMENT],
    payload: (args, o) => ({ action: 'add_sticky', text: needText(args, 'sticky text'), bg: o.bg, ...placement(o) }),
  },
  text: {
    options: ['size', 'color', ...PLACEMENT],
    payload: (args, o) => ({
      action: 'add_text',
      text: needText(args, 'text'),
      fontSize: number(o, 'size'),
      color: o.color,
      ...placement(o),
    }),
  },
  image: {
    options: PLACEMENT,
    payload: (args, o) => ({ action: 'add_image', src: needText(args, 'image address'), ...placement(o) }),
  },
  mindmap: {
    options: ['json', 'x', 'y'],
    payload: (args, o) => {
      const root = readJsonOption(o, 'mindmap');
      if (!isObject(root)) throw new UsageError('mindmap --json needs an object such as {"title":"Root","children":[]}');
      return { action: 'create_mindmap', root, x: number(o, 'x'), y: number(o, 'y') };
    },
  },
  batch: {
    options: ['json'],
    payload: (args, o) => {
      const value = readJsonOption(o, 'batch');
      if (Array.isArray(value)) return { commands: value };
      if (isObject(value)) return value; // already {"commands":[...]} or one command
      throw new UsageError('batch --json needs an array of commands');
    },
  },
  layout: { options: [], payload: () => ({ action: 'auto_layout' }) },
  center: { options: [], payload: () => ({ action: 'reset_view' }) },
};

function endpointUrl(options) {
  const text = options.endpoint ?? process.env.KORVO_ENDPOINT ?? DEFAULT_ENDPOINT;
  let url;
  try {
    url = new URL(text);
  } catch {
    throw new UsageError(`Invalid endpoint "${text}"`);
  }
  if (url.protocol !== 'http:') throw new UsageError(`The endpoint must be an http:// address, not "${text}"`);
  return url;
}

function call(endpoint, method, path, payload) {
  const body = payload === undefined ? undefined : Buffer.from(JSON.stringify(payload), 'utf8');
  const target = new URL(path, endpoint);
  return new Promise((resolve, reject) => {
    const req = request(
      target,
      {
        method,
        headers: body ? { 'Content-Type': 'application/json', 'Content-Length': body.length } : {},
        timeout: TIMEOUT_MS,
      },
      (res) => {
        const chunks = [];
        res.on('data', (chunk) => chunks.push(chunk));
        res.on('end', () => resolve({ status: res.statusCode, text: Buffer.concat(chunks).toString('utf8') }));
        res.on('error', reject);
      },
    );
    req.on('timeout', () => req.destroy(new KorvoError(`Korvo did not answer within ${TIMEOUT_MS / 1000} seconds`)));
    req.on('error', (error) => {
      if (error instanceof KorvoError) return reject(error);
      if (['ECONNREFUSED', 'ECONNRESET', 'EHOSTUNREACH', 'ENOTFOUND', 'EADDRNOTAVAIL'].includes(error.code)) {
        return reject(new KorvoError(`Korvo is not running (nothing answered at ${endpoint.origin}). Start Korvo and try again.`));
      }
      reject(new KorvoError(`Could not reach Korvo at ${endpoint.origin}: ${error.message}`));
    });
    req.end(body);
  });
}

function parseAnswer(text) {
  try {
    return JSON.parse(text);
  } catch {
    return undefined;
  }
}

function describeRefusal({ status, text }) {
  const answer = parseAnswer(text);
  const reason = isObject(answer) && typeof answer.error === 'string' ? answer.error : text || `HTTP ${status}`;
  if (status === 400 || status === 413) return new KorvoError(`Korvo refused the payload: ${reason}`, answer);
  if (status === 403) return new KorvoError(`Korvo refused the request: ${reason}`, answer);
  return new KorvoError(`Korvo answered HTTP ${status}: ${reason}`, answer);
}

function withoutUnset(payload) {
  if (!isObject(payload)) return payload;
  return Object.fromEntries(Object.entries(payload).filter(([, value]) => value !== undefined));
}

// parseArgs takes "-20" after an option for another option; canvas positions are often negative.
function joinNegativeNumbers(argv) {
  const joined = [];
  for (let i = 0; i < argv.length; i += 1) {
    const name = argv[i].startsWith('--') ? argv[i].slice(2) : undefined;
    if (OPTIONS[name]?.type === 'string' && /^-\.?\d/.test(argv[i + 1] ?? '')) {
      joined.push(`${argv[i]}=${argv[i + 1]}`);
      i += 1;
    } else {
      joined.push(argv[i]);
    }
  }
  return joined;
}

async function main(argv) {
  let parsed;
  try {
    parsed = parseArgs({ args: joinNegativeNumbers(argv), options: OPTIONS, allowPositionals: true, strict: true });
  } catch (error) {
    throw new UsageError(error.message);
  }
  const { values: options, positionals } = parsed;
  const [name, ...args] = positionals;
  const json = options.output === 'json';
  if (options.output !== undefined && !['json', 'text'].includes(options.output)) {
    throw new UsageError('--output takes json or text');
  }
  if (options.help || name === 'help') {
    process.stdout.write(USAGE);
    return;
  }
  if (name === undefined) throw new UsageError('Missing command');
  const command = COMMANDS[name];
  if (!command) throw new UsageError(`Unknown command "${name}"`);
  for (const option of Object.keys(options)) {
    if (!['endpoint', 'output', 'help'].includes(option) && !command.options.includes(option)) {
      throw new UsageError(`--${option} does not apply to ${name}`);
    }
  }
  if (command.get && args.length > 0) throw new UsageError(`${name} takes no arguments`);
  const endpoint = endpointUrl(options);

  if (command.get) {
    const reply = await call(endpoint, 'GET', command.get);
    if (reply.status !== 200) throw describeRefusal(reply);
    if (name === 'status' && !json) {
      const status = parseAnswer(reply.text);
      process.stdout.write(`Korvo is running (version ${status?.version ?? 'unknown'}) at ${endpoint.origin}\n`);
    } else {
      process.stdout.write(reply.text.endsWith('\n') ? reply.text : `${reply.text}\n`);
    }
    return;
  }

  const payload = withoutUnset(command.payload(args, options));
  const reply = await call(endpoint, 'POST', '/api/cli', payload);
  if (reply.status !== 200) throw describeRefusal(reply);
  if (json) {
    process.stdout.write(`${reply.text}\n`);
  } else {
    const count = parseAnswer(reply.text)?.count ?? 1;
    process.stdout.write(`Korvo accepted ${count} command${count === 1 ? '' : 's'}.\n`);
  }
}

function report(error, json) {
  const message = error instanceof Error ? error.message : String(error);
  if (json) {
    const answer = isObject(error?.answer) ? error.answer : { ok: false, error: message };
    process.stdout.write(`${JSON.stringify(answer)}\n`);
  } else {
    process.stderr.write(`${message}\n`);
    if (error instanceof UsageError) process.stderr.write('Run "korvo --help" for usage.\n');
  }
}

const argv = process.argv.slice(2);
main(argv).catch((error) => {
  const json = argv.some((arg, i) => arg === '--output=json' || (arg === '--output' && argv[i + 1] === 'json'));
  report(error, json);
  process.exitCode = error instanceof UsageError ? 2 : 1;
});
