// Start-up milestones on the page's performance timeline. The desktop shell waits for the editor's
// first render to reach the document before it counts the next frame as the first paint, and logs
// every milestone's time with it, so a slow start can be told apart into script and first render.

export type StartupStep = 'script-evaluated' | 'editor-rendered';

export function markStartup(step: StartupStep): void {
  const name = `korvo:${step}`;
  // Development builds render twice on purpose; the first time is the one that counts.
  if (performance.getEntriesByName(name, 'mark').length === 0) performance.mark(name);
}
