// The pill that leaves presentation mode, at the top right above everything.

import { useEditorStore } from '../store/store';
import { chromeMark } from '../chromeMark';
import { useAction } from './useAction';

export function ExitPresentButton() {
  const presenting = useEditorStore((state) => state.previewMode);
  const present = useAction('view.present', 'menu');
  if (!presenting) return null;
  return (
    <button type="button" className="exit-present korvo-bar" title={present.tooltip} onClick={present.run} {...chromeMark}>
      Exit Present
    </button>
  );
}
