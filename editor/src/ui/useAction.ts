// A component's view of one action: whether it is active and enabled, its tooltip, and a runner.
// It re-renders only when one of those changes, never on pan or zoom.

import { useCallback } from 'react';
import { pageActionContext } from '../actions/context';
import { useScreen } from '../actions/screen';
import { actionById, isEnabled, runAction, tooltipOf } from '../actions/table';
import type { ActionSource, EditorAction } from '../actions/types';
import { useEditorStore } from '../store/store';

export interface ActionView {
  action: EditorAction;
  active: boolean;
  enabled: boolean;
  tooltip: string | undefined;
  run(): void;
}

function summary(action: EditorAction): string {
  const ctx = pageActionContext;
  return JSON.stringify([action.active?.(ctx) ?? false, isEnabled(action, ctx), tooltipOf(action, ctx) ?? null]);
}

export function useAction(id: string, source: ActionSource): ActionView {
  const action = actionById(id);
  // Both stores feed the summary; each subscription re-renders only when the summary text changes.
  useScreen(() => summary(action));
  const [active, enabled, tooltip] = JSON.parse(useEditorStore(() => summary(action))) as [boolean, boolean, string | null];
  const run = useCallback(() => {
    runAction(action, pageActionContext, source);
  }, [action, source]);
  return { action, active, enabled, tooltip: tooltip ?? undefined, run };
}
