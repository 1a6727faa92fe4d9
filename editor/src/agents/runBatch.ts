// Carrying out one agent request: its commands in order, each finished (an image loaded) before the
// next starts, then one short message. With "history": "batch" the whole request is one undo step.

import { isRecord } from '../document/boards';
import type { AgentEnv } from './agentEnv';
import type { Addition, ItemPatch } from '../store/types';
import { agentAdditions, agentItemPatches, runAgentCommand } from './agentActions';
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

function logFailure(command: AgentCommand, error: unknown): void {
  console.error(`Agent action ${command.action} failed`, error);
}

/** Runs one command; a failure is logged and the batch goes on. A promise only when it waits. */
function runSafely(command: AgentCommand, env: AgentEnv): Promise<void> | undefined {
  try {
    return runAgentCommand(command, env)?.catch((error: unknown) => logFailure(command, error));
  } catch (error) {
    logFailure(command, error);
    return undefined;
  }
}

/** What `build` makes of a command (null: not its kind of command); [] when building it failed. */
function builtSafely<T>(build: (command: AgentCommand, env: AgentEnv) => T[] | null, command: AgentCommand, env: AgentEnv): T[] | null {
  try {
    return build(command, env);
  } catch (error) {
    logFailure(command, error);
    return [];
  }
}

/**
 * Runs commands from `start` with the store's listeners held, so the editor reacts once to the
 * whole stretch instead of once per command; a run of adding commands, or of patching ones, reaches
 * the store as one change. The stretch ends at a command that waits (its promise is returned) or at
 * the end of the list. It never pauses otherwise: another request may start at any pause, and a
 * request sent after this one (a layout after a batch) must find the whole batch applied.
 */
function runStretch(commands: unknown[], start: number, env: AgentEnv): { next: number; pending?: Promise<void> } {
  const additions: Addition[] = [];
  const patches: ItemPatch[] = [];
  // Later commands may refer to what earlier ones did, so a run is applied before any command
  // of another kind; at most one of the two runs is ever waiting.
  const applyRun = () => {
    if (additions.length > 0) env.store.getState().applyAdditions(additions.splice(0));
    if (patches.length > 0) env.store.getState().applyItemPatches(patches.splice(0));
  };
  return env.store.holdNotifications(() => {
    try {
      for (let index = start; index < commands.length; index += 1) {
        const command = commands[index];
        if (!isAgentCommand(command)) continue;
        const added = builtSafely(agentAdditions, command, env);
        const patched = added ? null : builtSafely(agentItemPatches, command, env);
        if (added) {
          if (patches.length > 0) applyRun();
          additions.push(...added);
        } else if (patched) {
          if (additions.length > 0) applyRun();
          patches.push(...patched);
        } else {
          applyRun();
          const pending = runSafely(command, env);
          if (pending) return { next: index + 1, pending };
        }
      }
      return { next: commands.length };
    } finally {
      applyRun();
    }
  });
}

export async function runAgentBatch(payload: unknown, env: AgentEnv): Promise<void> {
  const commands = commandList(payload);
  const asOneStep = isRecord(payload) && payload.history === 'batch';
  const mark = asOneStep ? env.store.getState().markHistory() : null;
  for (let next = 0; next < commands.length;) {
    const stretch = runStretch(commands, next, env);
    next = stretch.next;
    if (stretch.pending) await stretch.pending;
  }
  if (mark) env.store.getState().foldHistorySince(mark);
  const message = batchMessage(commands.length);
  if (message) env.notify(message);
}
