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
  notify: showToast,
  runAction: (id) => void runAction(id, pageActionContext, 'agent'),
  queue: clipQueueOf(queueStore),
};
