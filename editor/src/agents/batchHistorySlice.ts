// Folding the undo steps of an agent batch into one, so that one undo takes the whole batch back.

import type { Slice } from '../store/context';
import { pushUndo } from '../store/history';
import type { BatchHistoryOperations } from '../store/types';

export const batchHistorySlice: Slice<BatchHistoryOperations> = ({ get, change }) => ({
  markHistory() {
    const { items, connections, past, pastConnections, future, futureConnections } = get();
    return { items, connections, history: { past, pastConnections, future, futureConnections } };
  },

  foldHistorySince(mark) {
    const { items, connections } = get();
    if (items === mark.items && connections === mark.connections) return;
    // The steps recorded since the mark give way to one step holding the content at the mark;
    // the content itself has been saved by those steps already.
    change(pushUndo(mark.history, mark), 'none');
  },
});
