// The one table of editor actions. Order matters for keys: the first entry whose binding matches
// a key press (and that is enabled) takes it. A feature adds its own group of entries here.

import { boardMenuActions } from './boardMenuActions';
import { editActions } from './editActions';
import { imageActions } from './imageActions';
import { matchesBinding, type KeyInput } from './keys';
import { toolActions } from './toolActions';
import type { ActionContext, ActionSource, EditorAction } from './types';
import { viewActions } from './viewActions';

export const actionTable: readonly EditorAction[] = [...editActions, ...toolActions, ...imageActions, ...boardMenuActions, ...viewActions];

const byId = new Map(actionTable.map((action) => [action.id, action]));
if (byId.size !== actionTable.length) throw new Error('Two editor actions share an id');

export function hasAction(id: string): boolean {
  return byId.has(id);
}

export function actionById(id: string): EditorAction {
  const action = byId.get(id);
  if (!action) throw new Error(`Unknown editor action: ${id}`);
  return action;
}

export function isEnabled(action: EditorAction, ctx: ActionContext): boolean {
  return action.enabled?.(ctx) ?? true;
}

export function tooltipOf(action: EditorAction, ctx: ActionContext): string | undefined {
  return typeof action.tooltip === 'function' ? action.tooltip(ctx) : action.tooltip;
}

type RunListener = (action: EditorAction, source: ActionSource) => void;
const runListeners = new Set<RunListener>();

/** Hears every action that runs, wherever it came from (the mascot reacts to them). */
export function onActionRun(listener: RunListener): () => void {
  runListeners.add(listener);
  return () => runListeners.delete(listener);
}

/** Runs the action when it is enabled. Returns whether it ran. */
export function runAction(action: EditorAction | string, ctx: ActionContext, source: ActionSource): boolean {
  const entry = typeof action === 'string' ? actionById(action) : action;
  if (!isEnabled(entry, ctx)) return false;
  const result = entry.run(ctx, source);
  if (result instanceof Promise) result.catch((error: unknown) => console.error(`Action ${entry.id} failed`, error));
  for (const listener of runListeners) listener(entry, source);
  return true;
}

/** The enabled action a key press runs, and whether it cancels the key's default, or null. */
export function keyAction(event: KeyInput, ctx: ActionContext): { action: EditorAction; preventDefault: boolean } | null {
  for (const action of actionTable) {
    const binding = action.keys?.find((candidate) => matchesBinding(event, candidate));
    if (binding && isEnabled(action, ctx)) return { action, preventDefault: binding.preventDefault };
  }
  return null;
}
