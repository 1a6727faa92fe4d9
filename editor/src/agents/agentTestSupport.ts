// An agent environment around a test store: scripted images, a recorded message list, a fresh
// placement counter, the Inspiration Queue's store over the page's storage and a clock the test
// moves.

import { vi } from 'vitest';
import { createScreenStore } from '../actions/screen';
import { runAction } from '../actions/table';
import type { Connection, Item } from '../document/types';
import { createQueueStore } from '../intake/queueStore';
import { testPage, testStore } from '../store/testSupport';
import type { AgentImages, ImageSize } from './agentEnv';
import { clipQueueOf, type ClipEnv } from './clips';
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
  const queue = createQueueStore(
    () => page.storage,
    () => page.clock.now,
  );
  const windowSize = () => ({ width: 1200, height: 800 });
  const notify = (message: string) => void messages.push(message);
  const actions = { editor: store, screen: createScreenStore(), toast: notify, windowSize };
  const env: ClipEnv = {
    store,
    placement: createDefaultPlacement(),
    images,
    windowSize,
    now: () => page.clock.now,
    notify,
    runAction: (id) => void runAction(id, actions, 'agent'),
    queue: clipQueueOf(queue),
  };
  return { env, store, messages, sizes, images, queue, storage: page.storage, clock: page.clock };
}
