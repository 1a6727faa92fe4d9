// Lets code outside the store follow what the editor does without the operations knowing about
// it: each call of a named operation is published once it returns, with the state from just
// before and just after it. Calls an operation makes to other operations are published too.

import type { EditorOperations, EditorStore } from './types';

type Operation = (...args: never[]) => unknown;
type OperationFor<K extends keyof EditorOperations> = EditorOperations[K] extends Operation ? EditorOperations[K] : never;

export interface OperationEvent<K extends keyof EditorOperations = keyof EditorOperations> {
  name: K;
  args: Parameters<OperationFor<K>>;
  result: ReturnType<OperationFor<K>>;
  before: EditorStore;
  after: EditorStore;
}

export type OperationListener = (event: OperationEvent) => void;

export interface OperationEvents {
  /** Calls `listener` after every operation call; returns the function that stops it. */
  onOperation(listener: OperationListener): () => void;
  /** The operations, each wrapped to publish its calls. */
  publish<T extends Partial<EditorOperations>>(operations: T, get: () => EditorStore): T;
}

export function operationEvents(): OperationEvents {
  const listeners = new Set<OperationListener>();
  return {
    onOperation(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    publish(operations, get) {
      const published: Record<string, unknown> = {};
      for (const [name, operation] of Object.entries(operations) as [keyof EditorOperations, Operation][]) {
        if (typeof operation !== 'function') {
          published[name] = operation;
          continue;
        }
        published[name] = (...args: never[]) => {
          const before = get();
          const result = operation(...args);
          if (listeners.size > 0) {
            const event = { name, args, result, before, after: get() } as OperationEvent;
            for (const listener of listeners) listener(event);
          }
          return result;
        };
      }
      return published as typeof operations;
    },
  };
}
