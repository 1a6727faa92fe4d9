// The page follows the theme: a body class for the styles and, in the desktop app, the dock icon.

import type { Theme } from '../document/types';
import type { StoreEnv } from './env';

export function applyTheme(theme: Theme, env: StoreEnv): void {
  env.body()?.classList.toggle('theme-light', theme === 'light');
  if (env.isNative()) {
    // The icon is cosmetic; a refusal must never disturb editing.
    env.invoke('set_dock_icon', { theme }).catch(() => undefined);
  }
}
