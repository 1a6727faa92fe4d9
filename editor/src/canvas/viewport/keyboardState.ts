// Keys the viewport tracks itself: Space to pan, and whether Control is physically down (a trackpad
// pinch carries the Control flag without it).

import { typingInto } from '../../chromeMark';
import { setGestureState } from './gestureState';

export interface KeyboardTracking {
  controlDown(): boolean;
  dispose(): void;
}

export function trackViewportKeys(): KeyboardTracking {
  let controlDown = false;

  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key === 'Control') controlDown = true;
    if (event.code === 'Space' && !typingInto(event.target)) {
      event.preventDefault();
      if (!event.repeat) setGestureState({ spaceHeld: true });
    }
  };
  const onKeyUp = (event: KeyboardEvent) => {
    if (event.key === 'Control') controlDown = false;
    if (event.code === 'Space') setGestureState({ spaceHeld: false });
  };
  const onBlur = () => {
    controlDown = false;
    setGestureState({ spaceHeld: false });
  };

  window.addEventListener('keydown', onKeyDown);
  window.addEventListener('keyup', onKeyUp);
  window.addEventListener('blur', onBlur);
  return {
    controlDown: () => controlDown,
    dispose() {
      window.removeEventListener('keydown', onKeyDown);
      window.removeEventListener('keyup', onKeyUp);
      window.removeEventListener('blur', onBlur);
    },
  };
}
