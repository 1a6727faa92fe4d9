// How the extension reaches the Korvo desktop app: its loopback companion server.
// A classic script shared by the popup, the Chrome service worker and the Firefox background page.
const KORVO_ENDPOINT = 'http://127.0.0.1:48123';

// Firefox offers promise-based `browser`; Chrome and Brave offer promise-based `chrome` under Manifest V3.
const extensionApi = globalThis.browser ?? globalThis.chrome;

async function readAnswer(response) {
  try {
    return await response.json();
  } catch {
    return {};
  }
}

// The status document, or an Error saying why Korvo could not be reached.
async function korvoStatus() {
  const response = await fetch(`${KORVO_ENDPOINT}/api/status`, { cache: 'no-store' });
  if (!response.ok) throw new Error(`Korvo answered HTTP ${response.status}`);
  return readAnswer(response);
}

// Posts one clip; throws with Korvo's own message when it refuses.
async function sendClip(path, clip) {
  const response = await fetch(`${KORVO_ENDPOINT}${path}`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify(clip),
  });
  const answer = await readAnswer(response);
  if (!response.ok || answer.ok === false) throw new Error(answer.error ?? `Korvo answered HTTP ${response.status}`);
}
