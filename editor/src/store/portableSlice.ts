// Replacing the active board by an opened portable board file.

import type { Slice } from './context';
import { EMPTY_HISTORY } from './history';
import type { PortableBoardOperations } from './types';

export const portableSlice: Slice<PortableBoardOperations> = ({ get, change, forgetGesture, saves }) => ({
  openPortableBoard({ items, connections, title, theme }) {
    forgetGesture();
    change(
      {
        items,
        connections,
        title,
        theme,
        selectedIds: [],
        selectedConnectionId: null,
        editingTextId: null,
        activeConnecting: null,
        ...EMPTY_HISTORY,
      },
      'none',
    );
    // Without a save the opened board would exist only in the page until the next edit. The save,
    // not this call, writes the mirror: a large board is written once, after its first frame.
    saves.scheduleAfterNextPaint(get());
  },
});
