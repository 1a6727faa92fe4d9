import { describe, expect, it, vi } from 'vitest';
import { agentEnv } from './agentTestSupport';
import { bindAgentChannel } from './agentChannel';

/** A stand-in for the bridge's event subscription that delivers events on demand. */
function eventSource() {
  const handlers = new Map<string, Set<(payload: unknown) => void>>();
  return {
    listen: async (event: string, handler: (payload: unknown) => void) => {
      if (!handlers.has(event)) handlers.set(event, new Set());
      handlers.get(event)!.add(handler);
      return () => handlers.get(event)!.delete(handler);
    },
    emit: (event: string, payload: unknown) => handlers.get(event)?.forEach((handler) => handler(payload)),
    count: () => [...handlers.values()].reduce((sum, set) => sum + set.size, 0),
  };
}

describe('the companion channel', () => {
  it('runs agent requests, places clips and answers screenshots until unbound', async () => {
    const t = agentEnv();
    const source = eventSource();
    const invoke = vi.fn(async () => null);
    const screenshots = { render: vi.fn(async () => 'data:image/png;base64,AAAA'), invoke };
    const unbind = bindAgentChannel(t.env, screenshots, source.listen);
    await Promise.resolve();

    source.emit('korvo-agent-command', { action: 'add_node', id: 'a', x: 0, y: 0 });
    source.emit('chrome-extension-text', { type: 'text', text: 'note' });
    source.emit('korvo-screenshot-request', { requestId: 'shot-1', view: true, width: 99999 });
    await vi.waitFor(() => expect(invoke).toHaveBeenCalled());
    expect(t.store.getState().items.map((item) => item.kind)).toEqual(['node', 'sticky']);
    expect(screenshots.render).toHaveBeenCalledWith({ requestId: 'shot-1', view: true, width: null });
    expect(invoke).toHaveBeenCalledWith('answer_screenshot', { requestId: 'shot-1', dataUrl: 'data:image/png;base64,AAAA', error: '' });

    unbind();
    await vi.waitFor(() => expect(source.count()).toBe(0));
  });

  it('holds events that arrive while the board loads until it has loaded', async () => {
    const t = agentEnv();
    const source = eventSource();
    let finishLoading = () => {};
    const loaded = new Promise<void>((resolve) => (finishLoading = resolve));
    bindAgentChannel(t.env, { render: async () => '', invoke: async () => null }, source.listen, loaded);
    await Promise.resolve();
    source.emit('korvo-agent-command', { action: 'add_node', id: 'first', x: 0, y: 0 });
    source.emit('korvo-agent-command', { action: 'add_node', id: 'second', x: 0, y: 0 });
    await new Promise((resolve) => setTimeout(resolve, 10));
    expect(t.store.getState().items).toEqual([]);
    finishLoading();
    await vi.waitFor(() => expect(t.store.getState().items.map((item) => item.id)).toEqual(['first', 'second']));
  });

  it('finishes a batch without images before a request sent after it starts, however slow the machine', async () => {
    const t = agentEnv();
    // Every reading of the clock finds a long time gone, as on a heavily loaded machine.
    t.env.now = () => (t.clock.now += 500);
    const source = eventSource();
    bindAgentChannel(t.env, { render: async () => '', invoke: async () => null }, source.listen);
    await Promise.resolve();
    const branches = Array.from({ length: 50 }, (_, i) => ({ action: 'add_node', id: `b${i}`, parentId: 'root' }));
    source.emit('korvo-agent-command', { commands: [{ action: 'add_node', id: 'root', x: 0, y: 0 }, ...branches] });
    source.emit('korvo-agent-command', { action: 'auto_layout' });
    await vi.waitFor(() => expect(t.messages).toEqual(['AI Agent applied 51 actions', 'Mind Map organized', 'AI Agent updated canvas']));
    // The layout saw every branch: each sits 90 right of the root's right edge.
    expect(
      new Set(
        t.store
          .getState()
          .items.slice(1)
          .map((item) => item.x),
      ),
    ).toEqual(new Set([220 + 90]));
  });

  it('answers a screenshot it could not draw with the reason', async () => {
    const source = eventSource();
    const invoke = vi.fn(async () => null);
    bindAgentChannel(agentEnv().env, { render: async () => Promise.reject(new Error('no canvas')), invoke }, source.listen);
    await Promise.resolve();
    source.emit('korvo-screenshot-request', { requestId: 'shot-2' });
    await vi.waitFor(() =>
      expect(invoke).toHaveBeenCalledWith('answer_screenshot', {
        requestId: 'shot-2',
        dataUrl: '',
        error: 'The editor could not draw the board: no canvas',
      }),
    );
  });
});
