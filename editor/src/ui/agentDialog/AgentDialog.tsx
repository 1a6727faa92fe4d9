// "Connect AI Agent": instructions for a chosen agent to drive this canvas through the command-line
// client or the local HTTP bridge, with the buttons that install the client and try the bridge.

import { useEffect, useRef, useState } from 'react';
import { invoke, isNative } from '../../bridge';
import { showToast } from '../../actions/toast';
import { runAgentCommand } from '../../agents/agentActions';
import { pageAgentEnv } from '../../agents/pageAgentEnv';
import { DialogFrame } from '../dialogs/DialogFrame';
import type { DialogProps } from '../dialogs/DialogHost';
import { fileManagerName } from '../fileManagerName';
import { Tabs } from '../tabs/Tabs';
import { instructionsFor } from './agentInstructions';
import { AGENT_PROFILES, ASSUMED_BRIDGE, MCP_PROFILE, type CliBridgeInfo } from './agentProfiles';
import './agentDialog.css';

const TABS = [...AGENT_PROFILES, MCP_PROFILE];
const TAB_ENTRIES = TABS.map((tab) => ({ id: tab.id, content: tab.name }));
const COPIED_MS = 1800;

function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

export function AgentDialog({ onClose }: DialogProps) {
  const [bridge, setBridge] = useState<CliBridgeInfo>(ASSUMED_BRIDGE);
  const [profileId, setProfileId] = useState(TABS[0].id);
  const [copied, setCopied] = useState(false);
  const [installing, setInstalling] = useState(false);
  const copiedTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const profile = TABS.find((tab) => tab.id === profileId) ?? TABS[0];
  const script = instructionsFor(profile, bridge);
  const folderLabel = fileManagerName(bridge.platform);

  useEffect(() => {
    let live = true;
    if (isNative()) {
      invoke<CliBridgeInfo>('get_cli_info').then(
        (info) => live && setBridge(info),
        (error: unknown) => console.error('get_cli_info failed', error),
      );
    }
    return () => {
      live = false;
      if (copiedTimer.current !== null) clearTimeout(copiedTimer.current);
    };
  }, []);

  const copyScript = async () => {
    try {
      await navigator.clipboard.writeText(script);
    } catch {
      showToast('Copy failed (clipboard unavailable)');
      return;
    }
    showToast(`Copied ${profile.name} CLI script`);
    setCopied(true);
    if (copiedTimer.current !== null) clearTimeout(copiedTimer.current);
    copiedTimer.current = setTimeout(() => setCopied(false), COPIED_MS);
  };

  const installCli = async () => {
    setInstalling(true);
    try {
      const info = await invoke<CliBridgeInfo>('install_cli_wrapper');
      setBridge(info);
      showToast(`Installed korvo CLI at ${info.installedBinPath}`);
    } catch (error) {
      showToast(`CLI install failed: ${errorText(error)}`);
    } finally {
      setInstalling(false);
    }
  };

  const openFolder = async () => {
    try {
      await invoke('open_cli_folder');
      showToast(`Opened CLI script in ${folderLabel}`);
    } catch {
      showToast(`Could not open ${folderLabel}`);
    }
  };

  const testCanvas = () => {
    void runAgentCommand(
      {
        action: 'add_node',
        title: `${profile.name} Connected`,
        text: 'Korvo CLI bridge is live on 127.0.0.1:48123',
        color: '#b289ef',
      },
      pageAgentEnv,
    );
    showToast(`Test node added via ${profile.name} bridge!`);
  };

  return (
    <DialogFrame
      label="Connect AI Agent"
      heading="Connect AI Agent"
      explanation="Let any AI agent read and edit your canvas through the local CLI."
      closeLabel="Close"
      onClose={onClose}
    >
      <p className="agent-dialog-bridge">
        <span className="agent-dialog-live">Bridge live</span> <code>{bridge.endpoint}</code>
      </p>
      <Tabs label="AI agent" tabs={TAB_ENTRIES} current={profile.id} onSelect={setProfileId} />
      <div className="agent-dialog-profile">
        <strong>{profile.name}</strong> <span className="agent-dialog-badge">{profile.badge}</span>
        <p>{profile.whereToPut}</p>
      </div>
      <pre className="agent-dialog-script" data-testid="agent-script">
        {script}
      </pre>
      <div className="agent-dialog-actions">
        <button type="button" onClick={copyScript}>
          {copied ? 'Copied!' : 'Copy Script'}
        </button>
        <button type="button" onClick={installCli} disabled={installing}>
          {installing ? 'Installing...' : bridge.isInstalled ? 'CLI Installed' : 'Install CLI'}
        </button>
        <button type="button" onClick={openFolder}>
          {folderLabel}
        </button>
        <button type="button" onClick={testCanvas}>
          Test Canvas
        </button>
      </div>
      <p className="agent-dialog-path">CLI: {bridge.scriptPath}</p>
    </DialogFrame>
  );
}
