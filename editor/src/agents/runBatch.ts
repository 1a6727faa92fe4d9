// Carrying out one agent request: its commands in order, each finished (an image loaded) before the
// next starts, then one short message. With "history": "batch" the whole request is one undo step.

import { isRecord } from '../document/boards';
import type { AgentEnv } from './agentEnv';
import { runAgentCommand } from './agentActions';
import { isAgentCommand, type AgentCommand } from './commandFields';

/** The commands of a request: its `commands` array, else the request itself as the only command. */
export function commandList(payload: unknown): unknown[] {
  if (isRecord(payload) && Array.isArray(payload.commands)) return payload.commands;
  return [payload];
}

export function batchMessage(count: number): string | null {
  if (count === 0) return null;
  return count === 1 ? 'AI Agent updated canvas' : `AI Agent applied ${count} actions`;
}

/** Runs one command; a failure is logged and the batch goes on. A promise only when it waits. */
function runSafely(command: AgentCommand, env: AgentEnv): Promise<void> | undefined {
  const fail = (error: unknown) => console.error(`Agent action ${command.action} failed`, error);
  try {
    return runAgentCommand(command, env)?.catch(fail);
  } catch (error) {
    fail(error);
    return undefined;
  }
}

export async function runAgentBatch(payload: unknown, env: AgentEnv): Promise<void> {
  const commands = commandList(payload);
  const asOneStep = isRecord(payload) && payload.history === 'batch';
  const mark = asOneStep ? env.store.getState().markHistory() : null;
  for (const command of commands) {
    if (!isAgentCommand(command)) continue;
    // Only waiting actions are awaited: a run of synchronous commands stays in one task, so the
    // canvas renders once for the whole run instead of once per command.
    const pending = runSafely(command, env);
    if (pending) await pending;
  }
  if (mark) env.store.getState().foldHistorySince(mark);
  const message = batchMessage(commands.length);
  if (message) env.notify(message);
}
