#!/usr/bin/env node
// Korvo command-line client: drives the open Korvo canvas through its loopback companion server.
// Node 18 or later, no dependencies. Exit status: 0 success, 1 Korvo unreachable or refusing, 2 bad usage.
import { readFileSync, writeFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { parseArgs } from 'node:util';
import {
  DEFAULT_ENDPOINT,
  KorvoError,
  UsageError,
  endpointUrl as endpointFrom,
  isObject,
  parseAnswer,
  postAgentPayload,
  read,
  screenshotPath,
} from './companion-client.mjs';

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
  screenshot [--out <file.png>] [--view] [--width <px>]
                                 Save a PNG of the board (--view: the window's view)
  mcp                            Serve Korvo's tools to an AI agent over MCP (stdio)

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
  out: { type: 'string' },
  view: { type: 'boolean' },
  width: { type: 'string' },
  help: { type: 'boolean', short: 'h' },
};

const PLACEMENT = ['id', 'x', 'y', 'w', 'h'];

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
  screenshot: { options: ['out', 'view', 'width'], run: saveScreenshot },
  mcp: { options: [], run: serveMcp },
};

function screenshotWidth(options) {
  const width = number(options, 'width');
  if (width !== undefined && !(Number.isInteger(width) && width >= 1 && width <= 4096)) {
    throw new UsageError('--width needs a whole number of pixels from 1 to 4096');
  }
  return width;
}

async function saveScreenshot(endpoint, options, json) {
  const width = screenshotWidth(options);
  const reply = await read(endpoint, screenshotPath({ view: options.view, width }));
  if (!reply.type.startsWith('image/png')) throw new KorvoError(`Korvo answered ${reply.type || 'no content type'} instead of a PNG`);
  const path = resolve(options.out ?? `korvo-screenshot-${new Date().toISOString().replace(/[:.]/g, '-')}.png`);
  try {
    writeFileSync(path, reply.body);
  } catch (error) {
    throw new KorvoError(`Could not write ${path}: ${error.message}`);
  }
  process.stdout.write(json ? `${JSON.stringify({ ok: true, path, bytes: reply.body.length })}\n` : `Saved the board screenshot to ${path}\n`);
}

async function serveMcp(endpoint) {
  let server;
  try {
    server = await import(new URL('./korvo-mcp.mjs', import.meta.url).href);
  } catch (error) {
    if (error?.code !== 'ERR_MODULE_NOT_FOUND') throw error;
    throw new KorvoError('The MCP server (korvo-mcp.mjs) is missing beside this script. Install the CLI again from Korvo\'s "Connect AI Agent" dialog.');
  }
  await server.runMcpServer(endpoint);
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
  if ((command.get || command.run) && args.length > 0) throw new UsageError(`${name} takes no arguments`);
  const endpoint = endpointFrom(options.endpoint);

  if (command.run) return command.run(endpoint, options, json);
  if (command.get) {
    const reply = await read(endpoint, command.get);
    if (name === 'status' && !json) {
      const status = parseAnswer(reply.text);
      process.stdout.write(`Korvo is running (version ${status?.version ?? 'unknown'}) at ${endpoint.origin}\n`);
    } else {
      process.stdout.write(reply.text.endsWith('\n') ? reply.text : `${reply.text}\n`);
    }
    return;
  }

  const answer = await postAgentPayload(endpoint, withoutUnset(command.payload(args, options)));
  if (json) {
    process.stdout.write(`${JSON.stringify(answer)}\n`);
  } else {
    const count = answer.count ?? 1;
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
