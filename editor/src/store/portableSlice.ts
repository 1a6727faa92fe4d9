// Replacing the active board by an opened portable board file.

import { writeMirror } from '../document/mirror';
import type { Slice } from './context';
import { EMPTY_HISTORY } from './history';
import type { PortableBoardOperations } from './types';

export const portableSlice: Slice<PortableBoardOperations> = ({ get, change, forgetGesture, env, saves }) => ({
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
    writeMirror(env.storage, {
      items: JSON.stringify(items),
      connections: JSON.stringify(connections),
      title,
      theme,
    });
    // Without a save the opened board would exist only in the page until the next edit.
    saves.schedule(get());
  },
});
