import { describe, expect, it } from 'vitest';
import { node } from '../store/testSupport';
import { agentEnv } from './agentTestSupport';
import { runAgentBatch } from './runBatch';

const items = (t: ReturnType<typeof agentEnv>) => t.store.getState().items;

describe('agent batches', () => {
  it('joins a node to its parent by the id given in an earlier command', async () => {
    const t = agentEnv();
    await runAgentBatch(
      {
        commands: [
          { action: 'add_node', id: 'a', x: 0, y: 0 },
          { action: 'add_node', id: 'b', parentId: 'a', color: '#22c55e', x: 400.6, y: -9.4 },
        ],
      },
      t.env,
    );
    expect(items(t)).toMatchObject([
      { id: 'a', kind: 'node', title: 'Topic', text: '', color: '#b289ef', w: 220, h: 200 },
      { id: 'b', x: 401, y: -9, color: '#22c55e' },
    ]);
    expect(t.store.getState().connections).toMatchObject([{ fromId: 'a', toId: 'b', fromSide: 'right', toSide: 'left', color: '#22c55e' }]);
    expect(t.messages).toEqual(['AI Agent applied 2 actions']);
  });

  it('fans seven unplaced stickies over six places around the view centre, the seventh on the first', async () => {
    const t = agentEnv();
    // A zoom below 0.1 counts as 0.1: the window centre (600, 400) maps to (6000 - 1000, 4000 + 500).
    t.store.setState({ zoom: 0.05, panX: 100, panY: -50 });
    await runAgentBatch({ commands: Array.from({ length: 7 }, () => ({ action: 'add_sticky', x: 5 })) }, t.env);
    const first = { x: 5000 - 110, y: 4500 - 110 };
    expect(items(t).map(({ x, y }) => ({ x, y }))).toEqual([0, 1, 2, 3, 4, 5, 0].map((k) => ({ x: first.x + 32 * k, y: first.y + 24 * k })));
  });

  it.each([
    ['a sticky', { action: 'add_sticky', text: 'hi' }, { kind: 'sticky', text: 'hi', bg: '#b289ef', w: 220, h: 220 }],
    [
      'a text box',
      { action: 'add_text', text: 'Head', align: 'center' },
      { kind: 'text', text: 'Head', fontSize: 24, color: '#09090b', highlight: '#b289ef', align: 'center', w: 280, h: 70 },
    ],
    ['an artboard', { action: 'add_board', id: 'ab' }, { id: 'ab', kind: 'board', title: 'Board', w: 640, h: 420 }],
    [
      'a circle',
      { action: 'add_shape', shape: 'circle', fill: '' },
      { kind: 'shape', shape: 'circle', stroke: '#b289ef', fill: 'none', strokeWidth: 2.5, strokeOpacity: 1, w: 200, h: 200, svgW: 200, svgH: 200 },
    ],
    ['a shape of unknown form, as a rectangle', { action: 'add_shape', shape: 'hexagon', w: 50 }, { shape: 'rect', w: 50, h: 140 }],
  ])('adds %s with its defaults', async (_, command, expected) => {
    const t = agentEnv();
    await runAgentBatch(command, t.env);
    expect(items(t)).toMatchObject([expected]);
    expect(t.messages).toEqual(['AI Agent updated canvas']);
  });

  it('skips unknown actions and commands missing required fields, counting them in the message', async () => {
    const t = agentEnv([node('n')]);
    await runAgentBatch(
      {
        commands: [
          { action: 'explode' },
          { action: 'connect', fromId: 'n' },
          { action: 'update_item', id: 'n' },
          { action: 'add_image', src: '' },
          { action: 'create_mindmap' },
          'not a command',
          { action: 'set_title', title: '' },
          { action: 'toString' },
        ],
      },
      t.env,
    );
    expect(t.store.getState()).toMatchObject({ items: [node('n')], connections: [], title: 'Board 1', past: [] });
    expect(t.messages).toEqual(['AI Agent applied 8 actions']);
    await runAgentBatch({ commands: [] }, t.env);
    expect(t.messages).toHaveLength(1);
  });

  it('connects a pair once whichever the direction, and keeps links to missing items', async () => {
    const t = agentEnv([node('a'), node('b')]);
    await runAgentBatch(
      {
        commands: [
          { action: 'connect', fromId: 'a', toId: 'b', id: 'c1', label: 'why', fromSide: 'bottom', toSide: 'nowhere' },
          { action: 'connect', fromId: 'b', toId: 'a' },
          { action: 'connect', fromId: 'a', toId: 'ghost' },
        ],
      },
      t.env,
    );
    expect(t.store.getState().connections).toMatchObject([
      { id: 'c1', fromId: 'a', toId: 'b', label: 'why', fromSide: 'bottom', toSide: 'left', color: '#b289ef' },
      { fromId: 'a', toId: 'ghost' },
    ]);
  });

  it('patches a locked item but never its id or kind, and deletes an item with its connections', async () => {
    const t = agentEnv([node('a', 0, 0, { locked: true }), node('b')]);
    await runAgentBatch(
      {
        commands: [
          { action: 'connect', fromId: 'a', toId: 'b' },
          { action: 'update_item', id: 'a', patch: { title: 'Renamed', id: 'z', kind: 'image' } },
          { action: 'delete_item', id: 'b' },
        ],
      },
      t.env,
    );
    expect(items(t)).toEqual([{ ...node('a', 0, 0, { locked: true }), title: 'Renamed' }]);
    expect(t.store.getState().connections).toEqual([]);
  });

  it.each([
    ['light', 'light', 'light'],
    ['light', 'dark', 'dark'],
    ['dark', 'blue', 'light'],
    ['dark', '', 'dark'],
  ] as const)('set_theme on %s with "%s" leaves %s', async (current, theme, expected) => {
    const t = agentEnv();
    t.store.setState({ theme: current });
    await runAgentBatch({ action: 'set_theme', theme }, t.env);
    expect(t.store.getState().theme).toBe(expected);
  });

  it('waits for an image before the next command, fetching and downscaling remote addresses', async () => {
    const t = agentEnv();
    t.sizes.set('data:image/png;base64,fetched:https://x.test/a.png#downscaled', { w: 800, h: 600 });
    await runAgentBatch(
      {
        commands: [
          { action: 'add_image', src: 'https://x.test/a.png', id: 'img' },
          { action: 'add_image', src: 'data:image/png;base64,AAAA', w: 90, x: 1, y: 2 },
          { action: 'add_node', id: 'after', x: 0, y: 0 },
        ],
      },
      t.env,
    );
    expect(items(t)).toMatchObject([
      { id: 'img', kind: 'image', src: 'data:image/png;base64,fetched:https://x.test/a.png#downscaled', w: 800, h: 600 },
      { kind: 'image', src: 'data:image/png;base64,AAAA', w: 90, h: 220, x: 1, y: 2 },
      { id: 'after' },
    ]);
    expect(t.images.fetchRemote).toHaveBeenCalledTimes(1);
  });

  it('builds a mind map tree and lays it out', async () => {
    const t = agentEnv();
    await runAgentBatch(
      { action: 'create_mindmap', x: 0, y: 0, root: { id: 'r', title: 'Root', children: [{ title: 'A' }, { title: 'B', children: [{}] }] } },
      t.env,
    );
    expect(items(t).map((i) => [i.title, i.color])).toEqual([
      ['Root', '#b289ef'],
      ['A', '#06b6d4'],
      ['B', '#06b6d4'],
      ['Topic', '#22c55e'],
    ]);
    expect(t.store.getState().connections).toHaveLength(3);
    expect(items(t)[1].x).toBe(310);
  });
});

describe('a batch as one undo step', () => {
  const commands = [
    { action: 'add_node', id: 'a', x: 0, y: 0 },
    { action: 'add_sticky', id: 's', x: 0, y: 300 },
    { action: 'connect', fromId: 'a', toId: 's' },
  ];

  it('is undone whole by one undo when the envelope asks for it, and redone whole', async () => {
    const t = agentEnv([node('old')]);
    await runAgentBatch({ history: 'batch', commands }, t.env);
    expect(t.store.getState().past).toHaveLength(1);
    t.store.getState().undo();
    expect(t.store.getState()).toMatchObject({ items: [node('old')], connections: [] });
    t.store.getState().redo();
    expect(items(t).map((i) => i.id)).toEqual(['old', 'a', 's']);
    expect(t.store.getState().connections).toHaveLength(1);
  });

  it('records a step per command otherwise', async () => {
    const t = agentEnv([node('old')]);
    await runAgentBatch({ commands }, t.env);
    t.store.getState().undo();
    expect(items(t).map((i) => i.id)).toEqual(['old', 'a', 's']);
    expect(t.store.getState().connections).toHaveLength(0);
  });
});
