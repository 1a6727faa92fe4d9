// Wheel and trackpad input: which events the canvas takes, and what each one does.

import { insideChromeOrControl } from '../../chromeMark';

// Item text scrolls by itself when it overflows.
const SCROLLING_TEXT_SELECTOR = '.sticky-text, .node-text';
const CANVAS_SURFACE_IDS = new Set(['board', 'world', 'elements-container']);
const LINE_HEIGHT_PX = 24;

export type WheelAction = { kind: 'pan'; dx: number; dy: number } | { kind: 'zoom'; delta: number; x: number; y: number };

export interface WheelInput {
  deltaX: number;
  deltaY: number;
  deltaMode: number;
  shiftKey: boolean;
  ctrlKey: boolean;
  metaKey: boolean;
  altKey: boolean;
  clientX: number;
  clientY: number;
}

/** True when the event belongs to interface chrome or to a scrollable element below the pointer. */
export function leaveWheelToPage(target: EventTarget | null, root: Element): boolean {
  if (!(target instanceof Element)) return false;
  if (insideChromeOrControl(target) || target.closest(SCROLLING_TEXT_SELECTOR)) return true;
  if (target === root || CANVAS_SURFACE_IDS.has(target.id) || target.tagName === 'CANVAS') return false;
  for (let node: Element | null = target; node && node !== root; node = node.parentElement) {
    if (canScroll(node)) return true;
  }
  return false;
}

function canScroll(element: Element): boolean {
  const style = getComputedStyle(element);
  const scrollable = (overflow: string) => overflow === 'auto' || overflow === 'scroll';
  return (
    (scrollable(style.overflowY) && element.scrollHeight > element.clientHeight) ||
    (scrollable(style.overflowX) && element.scrollWidth > element.clientWidth)
  );
}

/** A notched mouse wheel rather than a trackpad. */
export function isWheelLike(event: WheelInput): boolean {
  return event.deltaX === 0 && (event.deltaMode !== 0 || Math.abs(event.deltaY) >= 30);
}

function deltaYInPixels(event: WheelInput, pageHeight: number): number {
  if (event.deltaMode === 1) return event.deltaY * LINE_HEIGHT_PX;
  if (event.deltaMode === 2) return event.deltaY * pageHeight;
  return event.deltaY;
}

/**
 * Classifies one wheel event. A trackpad pinch arrives with the Control flag while the Control key is
 * up, so it zooms; Control held with a real wheel scrolls vertically.
 */
export function classifyWheel(event: WheelInput, controlKeyDown: boolean, pageHeight: number): WheelAction {
  const wheelLike = isWheelLike(event);
  if (event.shiftKey) return { kind: 'pan', dx: -(event.deltaY !== 0 ? event.deltaY : event.deltaX), dy: 0 };
  const deltaY = deltaYInPixels(event, pageHeight);
  if (event.ctrlKey && (controlKeyDown || (wheelLike && event.deltaMode !== 0))) return { kind: 'pan', dx: 0, dy: -deltaY };
  if (event.ctrlKey || event.metaKey || event.altKey || wheelLike) {
    return { kind: 'zoom', delta: deltaY, x: event.clientX, y: event.clientY };
  }
  return { kind: 'pan', dx: -event.deltaX, dy: -event.deltaY };
}
