// The left top bar: the menu button and the board title, the board menu, and beside the bar the
// buttons of the extension and agent dialogs.

import { Bot, Menu, Puzzle } from 'lucide';
import { useState } from 'react';
import { useScreen } from '../../actions/screen';
import { chromeMark } from '../../chromeMark';
import { useEditorStore } from '../../store/store';
import { ActionButton } from '../ActionButton';
import { BoardMenu } from './BoardMenu';
import { BoardTitle } from './BoardTitle';
import { Icon } from '../icons/Icon';

// Their texts drop out on narrow windows, keeping the icons.
const DIALOG_BUTTONS = [
  {
    id: 'dialog.extension',
    label: 'Add extension to browser',
    tooltip: 'Add extension to browser (Chrome, Brave, Firefox)',
    icon: <Icon icon={Puzzle} size={16} />,
    text: 'Add Extension',
  },
  {
    id: 'dialog.agent',
    label: 'Connect AI Agent CLI',
    tooltip: 'Connect AI Agent (OpenCode, Antigravity, Claude Code, Codex, Cline)',
    icon: <Icon icon={Bot} size={16} />,
    text: 'AI CLI',
  },
];

export function LeftControls() {
  const [bar, setBar] = useState<HTMLDivElement | null>(null);
  const menuOpen = useScreen((state) => state.menuOpen);
  const presenting = useEditorStore((state) => state.previewMode);
  return (
    <div className="top-left" {...chromeMark}>
      <div id="leftControls" ref={setBar} className="top-bar korvo-bar">
        <ActionButton id="menu.toggle" source="menu" className="top-bar-button">
          <Icon icon={Menu} size={18} />
        </ActionButton>
        <span className="top-bar-separator" aria-hidden="true" />
        <BoardTitle />
        {menuOpen && <BoardMenu anchor={bar} />}
      </div>
      {!presenting &&
        DIALOG_BUTTONS.map(({ id, label, tooltip, icon, text }) => (
          <ActionButton key={id} id={id} source="menu" className="top-pill-button korvo-bar" label={label} tooltip={tooltip}>
            {icon}
            <span className="top-pill-text">{text}</span>
          </ActionButton>
        ))}
    </div>
  );
}
