// The instructions the dialog hands to an agent, built from the bridge information: how to call
// the command-line client (the installed launcher, else node with the script) and the endpoint.

import type { AgentProfile, CliBridgeInfo } from './agentProfiles';

/** How the instructions call the client: "korvo" once installed, else node with the script path. */
export function cliInvocation(bridge: CliBridgeInfo): string {
  return bridge.isInstalled ? 'korvo' : `node "${bridge.scriptPath}"`;
}

function customInstructions(cli: string, endpoint: string): string {
  return [
    '# Korvo Desktop CLI & Local HTTP Bridge',
    `# Endpoint: ${endpoint}`,
    '## Option A — CLI (Zero-Dependency Node 18+)',
    `${cli} status`,
    `${cli} board`,
    `${cli} node "Main Idea" --text "Key notes" --color "#b289ef"`,
    `${cli} sticky "Quick inspiration" --bg "#fef08a"`,
    `${cli} text "Section Title" --size 28`,
    `${cli} mindmap --json '{"title":"Project","children":[{"title":"Research"},{"title":"Design"},{"title":"Build"}]}'`,
    `${cli} layout`,
    `${cli} center`,
    `## Option B — Direct HTTP POST (${endpoint}/api/agent/command)`,
    `curl -X POST ${endpoint}/api/agent/command \\`,
    '  -H "Content-Type: application/json" \\',
    `  -d '{"commands":[{"action":"add_node","id":"n1","title":"Concept","text":"Visual direction"},{"action":"add_sticky","text":"Color palette","bg":"#fef08a"},{"action":"auto_layout"}]}'`,
  ].join('\n');
}

function agentInstructions(agent: string, cli: string, endpoint: string): string {
  const code = (text: string) => `\`${text}\``;
  return [
    `# Korvo Canvas Tool for ${agent}`,
    'You can directly read and build on my live Korvo Desktop infinite canvas using the Korvo CLI:',
    `- CLI command: ${code(cli)}`,
    `- Local Bridge URL: ${code(endpoint)}`,
    '## Available Commands',
    `- Check connection: ${code(`${cli} status`)}`,
    `- Read current board JSON: ${code(`${cli} board`)}`,
    `- Add Mind Map node: ${code(`${cli} node "Title" --text "Details" --color "#b289ef" [--parent <id>]`)}`,
    `- Add Sticky Note: ${code(`${cli} sticky "Note text" --bg "#fef08a"`)}`,
    `- Add Text Box: ${code(`${cli} text "Heading" --size 28`)}`,
    `- Add Image: ${code(`${cli} image "https://..."`)}`,
    '- Create full Mind Map tree in one shot:',
    `  ${code(`${cli} mindmap --json '{"title":"Root","children":[{"title":"Branch 1","text":"Notes"},{"title":"Branch 2"}]}'`)}`,
    '- Run multiple commands in one batch:',
    `  ${code(`${cli} batch --json '[{"action":"add_node","id":"a","title":"Step 1"},{"action":"add_node","id":"b","title":"Step 2","parentId":"a"},{"action":"auto_layout"}]'`)}`,
    `- Tidy & focus view: ${code(`${cli} layout && ${cli} center`)}`,
    `Always run ${code(`${cli} status`)} first to verify Korvo Desktop is running, then apply changes directly to the canvas.`,
  ].join('\n');
}

/** An MCP client configuration that starts Korvo's MCP server through the command-line client. */
function mcpConfiguration(bridge: CliBridgeInfo): string {
  const server = bridge.isInstalled ? { command: `${bridge.installedBinPath}-mcp`, args: [] } : { command: 'node', args: [bridge.scriptPath, 'mcp'] };
  return JSON.stringify({ mcpServers: { korvo: server } }, null, 2);
}

export function instructionsFor(profile: AgentProfile, bridge: CliBridgeInfo): string {
  if (profile.id === 'mcp') return mcpConfiguration(bridge);
  const cli = cliInvocation(bridge);
  return profile.id === 'custom' ? customInstructions(cli, bridge.endpoint) : agentInstructions(profile.name, cli, bridge.endpoint);
}
