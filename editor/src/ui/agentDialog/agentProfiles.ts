// The agents the "Connect AI Agent" dialog has ready-made instructions for.

export interface AgentProfile {
  id: string;
  name: string;
  badge: string;
  whereToPut: string;
}

export const AGENT_PROFILES: readonly AgentProfile[] = [
  { id: 'opencode', name: 'OpenCode', badge: 'AGENTS.md', whereToPut: 'Paste in OpenCode chat or AGENTS.md.' },
  { id: 'antigravity', name: 'Antigravity', badge: 'Prompt / Rule', whereToPut: 'Paste in Antigravity chat, rules, or a skill.' },
  { id: 'claude-code', name: 'Claude Code', badge: 'CLAUDE.md', whereToPut: 'Paste in Claude Code chat or CLAUDE.md.' },
  { id: 'codex', name: 'Codex', badge: 'AGENTS.md', whereToPut: 'Paste in Codex CLI or AGENTS.md.' },
  { id: 'cline', name: 'Cline', badge: '.clinerules', whereToPut: 'Paste in Cline chat or .clinerules.' },
  { id: 'custom', name: 'Custom AI Agent', badge: 'CLI / HTTP', whereToPut: 'Give this to any AI agent or local script.' },
];

/** The tab after the six agents: a configuration for clients of the Model Context Protocol. */
export const MCP_PROFILE: AgentProfile = {
  id: 'mcp',
  name: 'MCP',
  badge: 'mcpServers',
  whereToPut: "Add to your MCP client's configuration (for example its mcpServers settings file).",
};

/** What the native core tells about the command-line client; assumed values until it answers. */
export interface CliBridgeInfo {
  endpoint: string;
  scriptPath: string;
  installedBinPath: string;
  isInstalled: boolean;
  platform: string;
}

export const ASSUMED_BRIDGE: CliBridgeInfo = {
  endpoint: 'http://127.0.0.1:48123',
  scriptPath: '',
  installedBinPath: '~/.local/bin/korvo',
  isInstalled: false,
  platform: 'macos',
};
