// What the mascot feels about what the editor just did. Each rule looks at one published
// operation call (the store's operation events) and names the mood it shows, for how long;
// a mood without a time is the resting mood, kept until the next one.

import type { BoardStore } from '../../store/createBoardStore';
import type { Item } from '../../document/types';
import type { OperationEvent } from '../../store/operationEvents';
import { restingMood } from '../../store/toolsSlice';
import type { EditorOperations, MascotMood } from '../../store/types';

export interface MoodShown {
  mood: MascotMood;
  ms?: number;
}

type MoodRules = { [K in keyof EditorOperations]?: (event: OperationEvent<K>) => MoodShown | null };

const cheersUp = (item: Item) => item.kind === 'node' || item.kind === 'sticky';

/** A call that changed nothing (an unknown id, nothing selected, nothing to undo) shows nothing. */
const whenChanged =
  (mood: MascotMood, ms: number) =>
  ({ before, after }: OperationEvent): MoodShown | null =>
    after !== before ? { mood, ms } : null;

/** A call that returns the id of what it made, or an empty string when it made nothing. */
const whenMade =
  (mood: MascotMood, ms: number) =>
  ({ result }: OperationEvent): MoodShown | null =>
    result ? { mood, ms } : null;

export const MOOD_RULES: MoodRules = {
  // A passing mood outlasts a change of tool (making a card from the dock or a key returns to the
  // select tool at once) and then settles into the new tool's resting mood.
  setTool: ({ args: [tool], before }) => (before.mascotMood === restingMood(before.tool) ? { mood: restingMood(tool) } : null),
  addItem: ({ args: [item] }) => (cheersUp(item) ? { mood: 'happy', ms: 2500 } : null),
  applyAdditions: ({ args: [additions] }) =>
    additions.some((addition) => 'item' in addition && cheersUp(addition.item)) ? { mood: 'happy', ms: 2500 } : null,
  removeItem: whenChanged('dizzy', 2200),
  deleteSelected: whenChanged('dizzy', 2200),
  clearAll: () => ({ mood: 'dizzy', ms: 2400 }),
  updateItemText: whenChanged('focused', 2400),
  updateItemTitle: whenChanged('focused', 2400),
  undo: whenChanged('worried', 2200),
  // A drag released over another card tries to join them, whether or not the pair was joined already.
  finishConnecting: ({ args: [targetId], before }) => {
    const drag = before.activeConnecting;
    const target = targetId ?? drag?.targetId;
    return drag && target && target !== drag.fromId ? { mood: 'happy', ms: 2500 } : null;
  },
  finishConnectingWithNewNode: whenMade('happy', 2500),
  addConnectedChildNode: whenMade('happy', 2500),
  addConnectedSiblingNode: whenMade('happy', 2500),
  autoLayoutMindMap: whenChanged('content', 2800),
  addBoard: () => ({ mood: 'happy', ms: 2000 }),
  duplicateBoard: whenMade('happy', 1500),
};

/** The mood an operation call shows, or null. */
export function moodFor(event: OperationEvent): MoodShown | null {
  const rule = MOOD_RULES[event.name] as ((event: OperationEvent) => MoodShown | null) | undefined;
  return rule ? rule(event) : null;
}

/** Sets the store's mood after every call that shows one; returns the function that stops it. */
export function followMoods(store: BoardStore): () => void {
  return store.onOperation((event) => {
    const shown = moodFor(event);
    if (!shown) return;
    if (shown.ms === undefined) store.getState().setMascotMood(shown.mood);
    else store.getState().triggerMascotMood(shown.mood, shown.ms);
  });
}
