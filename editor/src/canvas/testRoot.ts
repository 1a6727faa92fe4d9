// A React root for component tests: a fresh container in the document before each test, unmounted
// and removed after it. Renders go through act(), so effects have run when a test looks.

import { act, type ReactNode } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach } from 'vitest';

declare global {
  var IS_REACT_ACT_ENVIRONMENT: boolean;
}

export interface TestRoot {
  readonly container: HTMLElement;
  render(node: ReactNode): void;
}

export function testRoot(): TestRoot {
  globalThis.IS_REACT_ACT_ENVIRONMENT = true;
  let container: HTMLElement;
  let root: Root;
  beforeEach(() => {
    container = document.body.appendChild(document.createElement('div'));
    root = createRoot(container);
  });
  afterEach(() => {
    act(() => root.unmount());
    container.remove();
  });
  return {
    get container() {
      return container;
    },
    render: (node) => act(() => root.render(node)),
  };
}
