// The one keydown listener of the window: every key shortcut of the action table, except while
// the user types in a field or an editable text.

import { keyAction, runAction } from '../../actions/table';
import type { ActionContext } from '../../actions/types';
import { typingInto } from '../../chromeMark';

export function bindShortcuts(ctx: ActionContext, target: Window = window): () => void {
  const onKeyDown = (event: KeyboardEvent) => {
    if (event.defaultPrevented || typingInto(event.target)) return;
    const found = keyAction(event, ctx);
    if (!found) return;
    if (found.preventDefault) event.preventDefault();
    runAction(found.action, ctx, 'key');
  };
  target.addEventListener('keydown', onKeyDown);
  return () => target.removeEventListener('keydown', onKeyDown);
}
