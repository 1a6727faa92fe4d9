// Reading directions of lists inside an editable block.

import { detectDirection } from './textDirection';

/** Gives each list item the direction of its own text and each list that of its first decided item. */
export function fixListDirections(block: HTMLElement): void {
  const blockDirection = detectDirection(block.textContent ?? '');
  for (const list of block.querySelectorAll('ul, ol')) {
    let listDirection: string | null = null;
    for (const item of list.children) {
      if (item.tagName !== 'LI') continue;
      const direction = detectDirection(item.textContent ?? '');
      setDir(item, direction);
      if (listDirection === null && direction !== 'auto') listDirection = direction;
    }
    setDir(list, listDirection ?? blockDirection);
  }
}

function setDir(element: Element, direction: string): void {
  if (element.getAttribute('dir') !== direction) element.setAttribute('dir', direction);
}
