// The intake as the page uses it: the editor store, the command bridge, the toast and the window.

import { showToast } from '../actions/toast';
import { insideChromeOrControl } from '../chromeMark';
import { invoke, isNative } from '../bridge';
import { useEditorStore } from '../store/store';
import type { IntakeBinding } from './bindIntake';

export const pageIntakeDeps: IntakeBinding = {
  store: useEditorStore,
  toast: showToast,
  isNative,
  invoke,
  windowSize: () => ({ width: window.innerWidth, height: window.innerHeight }),
  outsideCanvas: insideChromeOrControl,
};
