// An agent environment around a test store: scripted images, a recorded message list, a fresh
// placement counter and a clock the test moves.

import { vi } from 'vitest';
import type { Connection, Item } from '../document/types';
import { testPage, testStore } from '../store/testSupport';
import type { AgentImages, ImageSize } from './agentEnv';
import type { ClipEnv } from './clips';
import { createDefaultPlacement } from './placement';

export function agentEnv(items: Item[] = [], connections: Connection[] = []) {
  const page = testPage();
  const store = testStore(items, connections, page);
  const messages: string[] = [];
  const sizes = new Map<string, ImageSize>();
  const images: AgentImages = {
    fetchRemote: vi.fn(async (url: string) => `data:image/png;base64,fetched:${url}`),
    downscale: vi.fn(async (src: string) => `${src}#downscaled`),
    naturalSize: vi.fn(async (src: string) => sizes.get(src) ?? { w: 320, h: 220 }),
  };
  const queued = { images: [] as string[], texts: [] as string[] };
  const env: ClipEnv = {
    store,
    placement: createDefaultPlacement(),
    images,
    windowSize: () => ({ width: 1200, height: 800 }),
    now: () => page.clock.now,
    notify: (message) => messages.push(message),
    queue: {
      addImage: (src) => !queued.images.includes(src) && queued.images.push(src) > 0,
      addText: (text) => !queued.texts.includes(text) && queued.texts.push(text) > 0,
    },
  };
  return { env, store, messages, sizes, images, queued, clock: page.clock };
}
