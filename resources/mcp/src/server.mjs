// Korvo's Model Context Protocol server on standard input and output. Every tool goes through the
// companion server on loopback, as the command-line client does; failures come back as tool errors
// carrying Korvo's own message.
import { McpServer } from '@modelcontextprotocol/sdk/server/mcp.js';
import { StdioServerTransport } from '@modelcontextprotocol/sdk/server/stdio.js';
import { postAgentPayload, read, screenshotPath } from '../../cli/companion-client.mjs';
import { ACTION_TOOLS, batchFields, screenshotFields } from './tools.mjs';

const APPLIED_NOTE = 'Korvo applies commands on its canvas right away; read_board shows them once saved (about 250 ms later).';

const text = (value) => ({ content: [{ type: 'text', text: value }] });

async function asToolResult(work) {
  try {
    return await work();
  } catch (error) {
    return { isError: true, content: [{ type: 'text', text: error instanceof Error ? error.message : String(error) }] };
  }
}

function withoutUnset(fields) {
  return Object.fromEntries(Object.entries(fields).filter(([, value]) => value !== undefined));
}

async function post(endpoint, payload) {
  const answer = await postAgentPayload(endpoint, payload);
  return text(`Korvo accepted ${answer.count ?? 1} command(s). ${APPLIED_NOTE}`);
}

export function createMcpServer(endpoint, version) {
  const server = new McpServer({ name: 'korvo', version });
  for (const [action, { description, fields }] of Object.entries(ACTION_TOOLS)) {
    server.registerTool(action, { description, inputSchema: fields }, (args) =>
      asToolResult(() => post(endpoint, { action, ...withoutUnset(args) })),
    );
  }
  server.registerTool(
    'batch',
    { description: 'Run several agent commands in order; ids given in one command can be used by later ones', inputSchema: batchFields },
    ({ commands, history }) => asToolResult(() => post(endpoint, history === 'batch' ? { history, commands } : { commands })),
  );
  server.registerTool('read_board', { description: 'Read the board JSON as last saved (items and connections)' }, () =>
    asToolResult(async () => text((await read(endpoint, '/api/board')).text)),
  );
  server.registerTool('status', { description: 'Check that Korvo is running' }, () =>
    asToolResult(async () => text((await read(endpoint, '/api/status')).text)),
  );
  server.registerTool(
    'screenshot',
    { description: 'A PNG picture of the active board (or with view, of what the window shows)', inputSchema: screenshotFields },
    (args) =>
      asToolResult(async () => {
        const reply = await read(endpoint, screenshotPath(args));
        return { content: [{ type: 'image', data: reply.body.toString('base64'), mimeType: 'image/png' }] };
      }),
  );
  return server;
}

/** Serves until standard input closes. */
export async function runMcpServer(endpoint) {
  const server = createMcpServer(endpoint, '1.2.1');
  await server.connect(new StdioServerTransport());
  await new Promise((resolve) => process.stdin.once('close', resolve));
}
