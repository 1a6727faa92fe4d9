// The agent environment of the page: the editor's store, the image intake, the Inspiration Queue
// and toasts. One default-placement counter for the whole editor run.

import { pageActionContext } from '../actions/context';
import { runAction } from '../actions/table';
import { showToast } from '../actions/toast';
import { invoke, isNative } from '../bridge';
import { downscaleImage, naturalSize } from '../intake/downscale';
import { queueStore } from '../intake/queueStore';
import { fetchRemoteImage } from '../intake/remoteImage';
import { pageEnv } from '../store/env';
import { useEditorStore } from '../store/store';
import { clipQueueOf, type ClipEnv } from './clips';
import { createDefaultPlacement } from './placement';

/** A hidden window draws no frames, so the wait for one is cut short. */
const HIDDEN_FRAME_MS = 50;

function nextFrame(): Promise<void> {
  return new Promise((resolve) => {
    const cutShort = setTimeout(resolve, HIDDEN_FRAME_MS);
    requestAnimationFrame(() => {
      clearTimeout(cutShort);
      // Going on after the frame's drawing rather than inside the frame callback.
      setTimeout(resolve, 0);
    });
  });
}

export const pageAgentEnv: ClipEnv = {
  store: useEditorStore,
  placement: createDefaultPlacement(),
  images: {
    fetchRemote: (url) => fetchRemoteImage(url, { isNative, invoke }),
    downscale: (src) => downscaleImage(src),
    naturalSize,
  },
  windowSize: pageEnv.windowSize,
  now: () => Date.now(),
  nextFrame,
  notify: showToast,
  runAction: (id) => void runAction(id, pageActionContext, 'agent'),
  queue: clipQueueOf(queueStore),
};
