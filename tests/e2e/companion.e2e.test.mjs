import assert from 'node:assert/strict';
import { test } from 'node:test';
import { setTimeout as delay } from 'node:timers/promises';
import { makeProfile, startKorvo } from './harness.mjs';

const companion = 'http://127.0.0.1:48123';

async function waitForCompanion() {
  for (let attempt = 0; attempt < 100; attempt += 1) {
    try {
      const response = await fetch(`${companion}/api/status`);
      if (response.ok) return response.json();
    } catch {
      // not listening yet
    }
    await delay(100);
  }
  throw new Error('the companion server did not answer');
}

test('agent commands posted to the companion reach the editor page unchanged', async () => {
  const profile = makeProfile();
  const app = await startKorvo(profile);
  try {
    await waitForCompanion();
    await app.browser.execute(() => {
      window.__receivedEvents = [];
      const deliver = window.__korvoDispatchEvent;
      window.__korvoDispatchEvent = (name, payload) => {
        window.__receivedEvents.push({ name, payload });
        deliver(name, payload);
      };
    });
    const payload = {
      commands: [
        { action: 'add_sticky', text: 'Ünïcode ✓ "quoted" </script>', x: -12.5, y: 1e3 },
        { action: 'add_node', title: 'Root', nested: { list: [1, null, true] } },
      ],
    };
    const response = await fetch(`${companion}/api/agent/command`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify(payload),
    });
    assert.equal(response.status, 200, await response.clone().text());
    await app.browser.waitUntil(async () => (await app.browser.execute(() => window.__receivedEvents.length)) > 0, {
      timeout: 10000,
    });
    const received = await app.browser.execute(() => window.__receivedEvents);
    assert.deepEqual(received, [{ name: 'korvo-agent-command', payload }]);
  } finally {
    await app.stop();
    profile.remove();
  }
});

test('a second instance reports the taken port and still opens its editor', async () => {
  const first = makeProfile();
  const second = makeProfile();
  const running = await startKorvo(first);
  try {
    await waitForCompanion();
    const other = await startKorvo(second);
    try {
      assert.equal(await other.browser.getTitle(), 'Korvo - Visual Moodboard & Infinite Canvas');
      await other.browser.waitUntil(async () => other.output().includes('[Korvo Companion]'), { timeout: 10000 });
      assert.match(other.output(), /\[Korvo Companion\] Failed to bind to port 48123/);
    } finally {
      await other.stop();
    }
  } finally {
    await running.stop();
    first.remove();
    second.remove();
  }
});
