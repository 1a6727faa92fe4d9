import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { link, node, testStore } from '../../store/testSupport';
import type { EditorStore, MascotMood } from '../../store/types';
import { followMoods } from './moodRules';

type Case = [name: string, act: (s: EditorStore) => void, mood: MascotMood, ms: number | null];

const image = { ...node('pic'), kind: 'image' as const };

describe('mascot moods follow the editor', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  // Each case starts on a board of cards a (→ b) and b, with the select tool and the mood at rest.
  it.each<Case>([
    ['a new sticky, back to the select tool', (s) => (s.addItem({ ...node('s'), kind: 'sticky' }), s.setTool('select')), 'happy', 2500],
    ['a new picture', (s) => s.addItem(image), 'default', null],
    ['an agent adding a picture and a card', (s) => s.applyAdditions([{ item: image }, { item: node('n') }]), 'happy', 2500],
    ['an agent adding a picture and a link', (s) => s.applyAdditions([{ item: image }, { connection: link('x', 'a', 'pic') }]), 'default', null],
    ['a removed card', (s) => s.removeItem('a'), 'dizzy', 2200],
    ['removing an unknown id', (s) => s.removeItem('nope'), 'default', null],
    ['deleting the selection', (s) => (s.select(['b']), s.deleteSelected()), 'dizzy', 2200],
    ['deleting with nothing selected', (s) => s.deleteSelected(), 'default', null],
    ['clearing the board', (s) => s.clearAll(), 'dizzy', 2400],
    ['typing in a card', (s) => s.updateItemText('a', 'hello'), 'focused', 2400],
    ['typing a title', (s) => s.updateItemTitle('b', 'Title'), 'focused', 2400],
    ['an undo', (s) => (s.updateItemStyle('a', { color: '#ffffff' }), s.undo()), 'worried', 2200],
    ['an undo with nothing to undo', (s) => s.undo(), 'default', null],
    ['a drag joining two cards', (s) => (s.startConnecting('a', 'right', 0, 0), s.finishConnecting('b')), 'happy', 2500],
    ['a drag released on its own card', (s) => (s.startConnecting('a', 'right', 0, 0), s.finishConnecting('a')), 'default', null],
    ['a drag released on empty canvas', (s) => (s.startConnecting('a', 'right', 0, 0), s.finishConnectingWithNewNode(500, 500)), 'happy', 2500],
    ['a child card', (s) => s.addConnectedChildNode('a'), 'happy', 2500],
    ['a child of an unknown card', (s) => s.addConnectedChildNode('nope'), 'default', null],
    ['tidying the mind map', (s) => s.autoLayoutMindMap(), 'content', 2800],
    ['a new board', (s) => s.addBoard('Next'), 'happy', 2000],
    ['a copied board', (s) => s.duplicateBoard(s.activeBoardId), 'happy', 1500],
  ])('%s', (_name, act, mood, ms) => {
    const store = testStore([node('a'), node('b', 300, 0)], [link('ab', 'a', 'b')]);
    followMoods(store);
    act(store.getState());
    expect(store.getState().mascotMood).toBe(mood);
    if (ms === null) return;
    vi.advanceTimersByTime(ms - 1);
    expect(store.getState().mascotMood).toBe(mood);
    vi.advanceTimersByTime(1);
    expect(store.getState().mascotMood).toBe('default');
  });

  it('rests in the mood of the tool in hand, and a passing mood outlasts a change of tool', () => {
    const store = testStore([node('a')]);
    followMoods(store);
    const { setTool, removeItem } = store.getState();
    setTool('hand');
    expect(store.getState().mascotMood).toBe('flat');
    setTool('text');
    expect(store.getState().mascotMood).toBe('focused');
    removeItem('a');
    setTool('hand');
    expect(store.getState().mascotMood).toBe('dizzy');
    vi.advanceTimersByTime(2200);
    expect(store.getState().mascotMood).toBe('flat');
  });

  it('leaves the mood alone once it stops following', () => {
    const store = testStore([node('a')]);
    followMoods(store)();
    store.getState().removeItem('a');
    expect(store.getState().mascotMood).toBe('default');
  });
});
