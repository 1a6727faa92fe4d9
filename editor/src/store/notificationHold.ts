// Holding back the store's listeners while a run of operations changes the state many times: the
// operations still see each other's results at once, but the canvas, the mount plan and the other
// listeners react once, to the state at the end, instead of once per operation.

import type { StateCreator, StoreMutatorIdentifier } from 'zustand/vanilla';

type Listener<T> = (state: T, previous: T) => void;

export interface NotificationHold<T> {
  /** The store's outermost middleware: every listener, selector-based ones too, passes through it. */
  wrap<Mcs extends [StoreMutatorIdentifier, unknown][]>(initializer: StateCreator<T, [], Mcs>): StateCreator<T, [], Mcs>;
  /** Runs `work` with listeners held; afterwards they are told once when the state changed. */
  holdNotifications<R>(work: () => R): R;
}

export function createNotificationHold<T>(): NotificationHold<T> {
  const listeners = new Set<Listener<T>>();
  let depth = 0;
  let stateBeforeHold: T | null = null;
  let read: (() => T) | null = null;

  const release = (get: () => T) => {
    const before = stateBeforeHold as T;
    stateBeforeHold = null;
    if (get() === before) return;
    // A listener may change the state again; that change reaches every listener on its own, and
    // the listeners after it here still hear the newest state.
    for (const listener of [...listeners]) if (listeners.has(listener)) listener(get(), before);
  };

  return {
    wrap: (initializer) => (set, get, api) => {
      read = get;
      const subscribe = api.subscribe;
      api.subscribe = (listener) => {
        listeners.add(listener);
        const stop = subscribe((state, previous) => {
          if (depth === 0) listener(state, previous);
        });
        return () => {
          listeners.delete(listener);
          stop();
        };
      };
      return initializer(set, get, api);
    },

    holdNotifications(work) {
      const get = read;
      if (!get) return work();
      if (depth === 0) stateBeforeHold = get();
      depth += 1;
      try {
        return work();
      } finally {
        depth -= 1;
        if (depth === 0) release(get);
      }
    },
  };
}
