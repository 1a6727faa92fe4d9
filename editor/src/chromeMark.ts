// Interface chrome (bars, dock, panels, menus, dialogs, toolbars) carries one data attribute. The
// canvas input code asks this module whether an event began inside chrome, so wheel, drag panning,
// erasing, double-click creation and key handling leave those elements to their own handlers.

export const CHROME_ATTRIBUTE = 'data-korvo-chrome';

/** Spread onto the outermost element of every piece of chrome: `<nav {...chromeMark}>`. */
export const chromeMark = { [CHROME_ATTRIBUTE]: '' } as const;

const CHROME_SELECTOR = `[${CHROME_ATTRIBUTE}]`;
// Form controls keep their own presses and wheel wherever they sit, chrome or not.
const CONTROL_SELECTOR = 'button, input, textarea, select';
const TEXT_ENTRY_SELECTOR = 'input, textarea, select, [contenteditable]:not([contenteditable="false"])';

function asElement(target: EventTarget | null): Element | null {
  if (target instanceof Element) return target;
  return target instanceof Node ? target.parentElement : null;
}

/** True when the target is chrome or a form control, which the canvas never takes a press from. */
export function insideChromeOrControl(target: EventTarget | null): boolean {
  const element = asElement(target);
  return element != null && element.closest(`${CHROME_SELECTOR}, ${CONTROL_SELECTOR}`) != null;
}

/** True when the user is typing: the target or the focused element is or lies in a field or editable text. */
export function typingInto(target: EventTarget | null): boolean {
  const focused = typeof document !== 'undefined' ? document.activeElement : null;
  return [target, focused].some((candidate) => asElement(candidate)?.closest(TEXT_ENTRY_SELECTOR) != null);
}
