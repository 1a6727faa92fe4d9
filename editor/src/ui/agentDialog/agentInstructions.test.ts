import { describe, expect, it } from 'vitest';
import { instructionsFor } from './agentInstructions';
import { AGENT_PROFILES, ASSUMED_BRIDGE, MCP_PROFILE } from './agentProfiles';

const profile = (id: string) => AGENT_PROFILES.find((p) => p.id === id)!;
const notInstalled = { ...ASSUMED_BRIDGE, scriptPath: '/data/cli/korvo-cli.mjs', platform: 'linux' };
const installed = { ...notInstalled, isInstalled: true, installedBinPath: '/home/u/.local/bin/korvo' };

describe('agent instructions', () => {
  it('call the installed launcher by name, with the written lines', () => {
    const lines = instructionsFor(profile('claude-code'), installed).split('\n');
    expect(lines).toHaveLength(17);
    expect(lines[0]).toBe('# Korvo Canvas Tool for Claude Code');
    expect(lines[2]).toBe('- CLI command: `korvo`');
    expect(lines[3]).toBe('- Local Bridge URL: `http://127.0.0.1:48123`');
    expect(lines[7]).toBe('- Add Mind Map node: `korvo node "Title" --text "Details" --color "#b289ef" [--parent <id>]`');
    expect(lines[12]).toBe('  `korvo mindmap --json \'{"title":"Root","children":[{"title":"Branch 1","text":"Notes"},{"title":"Branch 2"}]}\'`');
    expect(lines[15]).toBe('- Tidy & focus view: `korvo layout && korvo center`');
    expect(lines[16]).toBe('Always run `korvo status` first to verify Korvo Desktop is running, then apply changes directly to the canvas.');
  });

  it('call node with the quoted script path while the launcher is not installed', () => {
    const text = instructionsFor(profile('opencode'), notInstalled);
    expect(text.split('\n')[2]).toBe('- CLI command: `node "/data/cli/korvo-cli.mjs"`');
    expect(text).not.toMatch(/`korvo /);
  });

  it('give the custom agent the command list and the HTTP form with its two continued lines', () => {
    const lines = instructionsFor(profile('custom'), notInstalled).split('\n');
    expect(lines).toHaveLength(15);
    expect(lines.slice(0, 4)).toEqual([
      '# Korvo Desktop CLI & Local HTTP Bridge',
      '# Endpoint: http://127.0.0.1:48123',
      '## Option A — CLI (Zero-Dependency Node 18+)',
      'node "/data/cli/korvo-cli.mjs" status',
    ]);
    expect(lines[11]).toBe('## Option B — Direct HTTP POST (http://127.0.0.1:48123/api/agent/command)');
    expect(lines[12]).toBe('curl -X POST http://127.0.0.1:48123/api/agent/command \\');
    expect(lines[13]).toBe('  -H "Content-Type: application/json" \\');
    expect(lines[14].startsWith('  -d \'{"commands":[{"action":"add_node","id":"n1"')).toBe(true);
  });

  it('configure an MCP client with the korvo-mcp launcher, else node with the script', () => {
    expect(JSON.parse(instructionsFor(MCP_PROFILE, installed))).toEqual({
      mcpServers: { korvo: { command: '/home/u/.local/bin/korvo-mcp', args: [] } },
    });
    expect(JSON.parse(instructionsFor(MCP_PROFILE, notInstalled))).toEqual({
      mcpServers: { korvo: { command: 'node', args: ['/data/cli/korvo-cli.mjs', 'mcp'] } },
    });
  });
});
