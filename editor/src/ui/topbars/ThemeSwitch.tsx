// The theme switch: a moon in the light theme, a sun in the dark one, turning a full circle on change.

import { Moon, Sun } from 'lucide';
import { useEditorStore } from '../../store/store';
import { ActionButton } from '../ActionButton';
import { Icon } from '../icons/Icon';

export function ThemeSwitch() {
  const theme = useEditorStore((state) => state.theme);
  return (
    <ActionButton id="view.theme" source="menu" className="top-bar-button theme-switch">
      <span key={theme} className="theme-switch-icon">
        {theme === 'light' ? <Icon icon={Moon} size={18} color="#b289ef" /> : <Icon icon={Sun} size={18} color="#f59e0b" />}
      </span>
    </ActionButton>
  );
}
