// The editor's end of the companion server: agent requests, browser-extension clips and screenshot
// requests arrive as events from the native core. Only the desktop app has that channel.

import type { AgentEnv } from './agentEnv';
import { createClipHandler, type ClipEnv } from './clips';
import { runAgentBatch } from './runBatch';
import { answerScreenshot, SCREENSHOT_EVENT, type ScreenshotDeps } from './screenshot';

export const AGENT_COMMAND_EVENT = 'korvo-agent-command';
export const CLIP_EVENTS = ['chrome-extension-clip', 'chrome-extension-image', 'chrome-extension-text'];

type Listen = (event: string, handler: (payload: unknown) => void) => Promise<() => void>;

function logged(work: Promise<void>, what: string): void {
  work.catch((error: unknown) => console.error(`${what} failed`, error));
}

/**
 * Subscribes to the companion's events; returns the function that ends every subscription, even
 * one still being set up. Requests are not queued: each starts at once and keeps its own order.
 * Events that arrive while the board is still loading wait for it (in their order), because
 * loading replaces the board and would wipe out what they added.
 */
export function bindAgentChannel(
  env: ClipEnv & AgentEnv,
  screenshots: ScreenshotDeps,
  listen: Listen,
  boardLoaded: Promise<void> = Promise.resolve(),
): () => void {
  const handleClip = createClipHandler(env);
  const ready = boardLoaded.catch(() => undefined);
  const whenReady = (work: () => Promise<void>, what: string) => logged(ready.then(work), what);
  const subscriptions = [
    listen(AGENT_COMMAND_EVENT, (payload) => whenReady(() => runAgentBatch(payload, env), 'Agent request')),
    ...CLIP_EVENTS.map((event) => listen(event, (payload) => whenReady(() => handleClip(payload), 'Clip'))),
    listen(SCREENSHOT_EVENT, (payload) => whenReady(() => answerScreenshot(payload, screenshots), 'Screenshot')),
  ];
  return () => {
    for (const subscription of subscriptions) void subscription.then((stop) => stop());
  };
}
