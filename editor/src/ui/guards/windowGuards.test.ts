import { afterEach, describe, expect, it, vi } from 'vitest';
import { isAllowedNavigation } from './navigationRule';
import { installWindowGuards } from './windowGuards';

describe('navigation rule', () => {
  it.each([
    ['', false],
    ['#section', true],
    ['/settings', true],
    ['korvo://localhost/index.html', true],
    ['asset://localhost/abc.png', true],
    ['ipc://localhost/save_board_state', true],
    ['http://localhost:5173/', true],
    ['https://localhost/x', true],
    ['https://example.org/', false],
    ['http://localhost.evil.test/', false],
    ['javascript:alert(1)', false],
    ['file:///etc/passwd', false],
    ['mailto:a@b.c', false],
    ['http://[bad', false],
    ['blob:korvo://localhost/5f0c1e2a-0000-4000-8000-000000000000', true],
    ['blob:https://example.org/5f0c1e2a-0000-4000-8000-000000000000', false],
  ])('%s → %s', (address, allowed) => {
    expect(isAllowedNavigation(address, 'korvo://localhost')).toBe(allowed);
  });
});

describe('window guards', () => {
  let uninstall = () => {};
  afterEach(() => {
    uninstall();
    vi.restoreAllMocks();
    document.body.innerHTML = '';
  });

  it('cancels outside links and window.open with their warnings, and swallows developer keys', () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    uninstall = installWindowGuards(window);
    document.body.innerHTML =
      '<a id="out" href="https://example.org/">x</a><a id="in" href="#top">y</a>' +
      '<a id="save" download="b.json" href="blob:korvo://localhost/1">s</a><a id="fake" download href="https://example.org/">f</a>';
    const click = (id: string) => {
      const event = new MouseEvent('click', { bubbles: true, cancelable: true });
      document.getElementById(id)!.dispatchEvent(event);
      return event.defaultPrevented;
    };
    expect(click('out')).toBe(true);
    expect(click('in')).toBe(false);
    expect(click('save')).toBe(false);
    expect(click('fake')).toBe(true);
    expect(window.open('https://example.org/')).toBeNull();
    expect(warn.mock.calls.map((call) => call[0])).toEqual([
      '[DesktopSecurity] Prevented external navigation to: https://example.org/',
      '[DesktopSecurity] Prevented external navigation to: https://example.org/',
      '[DesktopSecurity] Blocked window.open to external URL: https://example.org/',
    ]);

    const later = vi.fn();
    window.addEventListener('keydown', later);
    for (const init of [{ key: 'F12' }, { code: 'KeyI', ctrlKey: true, shiftKey: true }, { code: 'KeyU', metaKey: true }]) {
      const event = new KeyboardEvent('keydown', { ...init, cancelable: true, bubbles: true });
      window.dispatchEvent(event);
      expect(event.defaultPrevented).toBe(true);
    }
    window.dispatchEvent(new KeyboardEvent('keydown', { code: 'KeyI', ctrlKey: true }));
    expect(later).toHaveBeenCalledTimes(1);
    window.removeEventListener('keydown', later);
  });

  it('keeps dropped files from replacing the page outside drop zones', () => {
    uninstall = installWindowGuards(window);
    document.body.innerHTML = '<div id="plain"></div><div data-drop-zone><span id="zone"></span></div>';
    const drop = (id: string) => {
      const event = new Event('drop', { bubbles: true, cancelable: true });
      document.getElementById(id)!.dispatchEvent(event);
      return event.defaultPrevented;
    };
    expect(drop('plain')).toBe(true);
    expect(drop('zone')).toBe(false);
  });
});
