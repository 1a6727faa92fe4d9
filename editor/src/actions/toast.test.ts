import { afterEach, expect, it, vi } from 'vitest';
import { currentToast, showToast } from './toast';

afterEach(() => vi.useRealTimers());

it('a newer toast replaces the shown one and only its own timer hides it', () => {
  vi.useFakeTimers();
  showToast('first');
  vi.advanceTimersByTime(2000);
  showToast('second');
  vi.advanceTimersByTime(800); // the first toast's time is up: it must not take the second with it
  expect(currentToast()).toBe('second');
  vi.advanceTimersByTime(1999);
  expect(currentToast()).toBe('second');
  vi.advanceTimersByTime(1);
  expect(currentToast()).toBeNull();
  showToast('same');
  vi.advanceTimersByTime(2000);
  showToast('same');
  vi.advanceTimersByTime(2000);
  expect(currentToast()).toBe('same');
});
