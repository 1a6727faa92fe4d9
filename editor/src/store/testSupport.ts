// A store wired to an in-memory page for unit tests: local storage, a scripted native core and a
// clock the test controls.

import { vi } from 'vitest';
import type { Connection, Item } from '../document/types';
import { createBoardStore } from './createBoardStore';
import { project } from './fixtureProject';
import type { StoreEnv } from './env';

export class MemoryStorage implements Storage {
  private values = new Map<string, string>();
  get length() {
    return this.values.size;
  }
  clear() {
    this.values.clear();
  }
  getItem(key: string) {
    return this.values.get(key) ?? null;
  }
  key(index: number) {
    return [...this.values.keys()][index] ?? null;
  }
  removeItem(key: string) {
    this.values.delete(key);
  }
  setItem(key: string, value: string) {
    this.values.set(key, String(value));
  }
}

/** How long a frame takes in tests, whose timers are usually faked. */
export const TEST_FRAME_MS = 16;

export interface TestPage {
  env: StoreEnv;
  storage: MemoryStorage;
  /** Answers native commands; replace to script the native core. */
  invoke: ReturnType<typeof vi.fn<(command: string, args?: Record<string, unknown>) => Promise<unknown>>>;
  native: boolean;
  clock: { now: number };
}

export function testPage(options: { native?: boolean } = {}): TestPage {
  const storage = new MemoryStorage();
  const clock = { now: 1_700_000_000_000 };
  const page: TestPage = {
    storage,
    clock,
    native: options.native ?? false,
    invoke: vi.fn(async (_command: string, _args?: Record<string, unknown>): Promise<unknown> => null),
    env: undefined as unknown as StoreEnv,
  };
  page.env = {
    storage: () => storage,
    isNative: () => page.native,
    invoke: <T>(command: string, args?: Record<string, unknown>) => page.invoke(command, args) as Promise<T>,
    now: () => clock.now,
    freezeRecords: true,
    windowSize: () => ({ width: 1200, height: 800 }),
    body: () => document.body,
    afterNextPaint: (callback) => setTimeout(callback, TEST_FRAME_MS),
  };
  return page;
}

export function testStore(items: Item[] = [], connections: Connection[] = [], page: TestPage = testPage()) {
  return createBoardStore(page.env, project(items, connections));
}

export function node(id: string, x = 0, y = 0, extra: Partial<Item> = {}): Item {
  return { id, kind: 'node', x, y, w: 200, h: 200, title: id, text: '', color: '#b289ef', ...extra };
}

export function link(id: string, fromId: string, toId: string): Connection {
  return { id, fromId, toId, fromSide: 'right', toSide: 'left', color: '#b289ef' };
}
