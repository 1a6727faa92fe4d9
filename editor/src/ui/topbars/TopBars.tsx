// The three top bars. The mascot and the focus timer are handed in by their own modules.

import type { ReactNode } from 'react';
import { chromeMark } from '../../chromeMark';
import { LeftControls } from './LeftControls';
import { ThemeSwitch } from './ThemeSwitch';
import './topbars.css';

export function TopBars({ mascot, timer }: { mascot?: ReactNode; timer?: ReactNode }) {
  return (
    <>
      <LeftControls />
      <div id="topCenter" className="top-center" {...chromeMark}>
        {mascot}
      </div>
      <div id="rightControls" className="top-bar top-right korvo-bar" {...chromeMark}>
        {timer}
        {timer && <span className="top-bar-separator" aria-hidden="true" />}
        <ThemeSwitch />
      </div>
    </>
  );
}
