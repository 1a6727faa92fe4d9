import { describe, expect, it, vi } from 'vitest';
import { testStore } from './testSupport';

describe('holding the store listeners', () => {
  it('tells each listener once, after the outermost hold, with the state from before it', () => {
    const store = testStore();
    const before = store.getState();
    const listener = vi.fn();
    const title = vi.fn();
    store.subscribe(listener);
    store.subscribe((state) => state.title, title);
    store.holdNotifications(() => {
      store.getState().setTitle('One');
      store.holdNotifications(() => store.getState().setTitle('Two'));
      expect(listener).not.toHaveBeenCalled();
      // Operations inside the hold read each other's results at once.
      expect(store.getState().title).toBe('Two');
    });
    expect(listener).toHaveBeenCalledTimes(1);
    expect(listener).toHaveBeenCalledWith(store.getState(), before);
    expect(title.mock.calls).toEqual([['Two', 'Board 1']]);
  });

  it('stays silent when nothing changed, and releases when the work throws', () => {
    const store = testStore();
    const listener = vi.fn();
    store.subscribe(listener);
    store.holdNotifications(() => undefined);
    expect(listener).not.toHaveBeenCalled();
    expect(() =>
      store.holdNotifications(() => {
        store.getState().setTitle('Half done');
        throw new Error('boom');
      }),
    ).toThrow('boom');
    expect(listener).toHaveBeenCalledTimes(1);
    store.getState().setTitle('After');
    expect(listener).toHaveBeenCalledTimes(2);
  });

  it('skips a listener that unsubscribed during the hold', () => {
    const store = testStore();
    const listener = vi.fn();
    const stop = store.subscribe(listener);
    store.holdNotifications(() => {
      store.getState().setTitle('Changed');
      stop();
    });
    expect(listener).not.toHaveBeenCalled();
  });
});
