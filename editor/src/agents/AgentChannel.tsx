// Mounted with the canvas: listens to the companion server while the canvas is shown, in the
// desktop app only.

import { useEffect } from 'react';
import { invoke, isNative, listen } from '../bridge';
import { bindAgentChannel } from './agentChannel';
import { pageAgentEnv } from './pageAgentEnv';
import { renderScreenshot } from './renderScreenshot';

export function AgentChannel({ loaded }: { loaded?: Promise<void> }) {
  useEffect(() => {
    if (!isNative()) return;
    return bindAgentChannel(pageAgentEnv, { render: renderScreenshot, invoke }, listen, loaded);
  }, [loaded]);
  return null;
}
