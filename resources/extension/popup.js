// Shows whether the Korvo desktop app answers on its loopback address (helpers from korvo-link.js).

const statusLine = document.getElementById('status');
const retryButton = document.getElementById('retry');

function show(state, text) {
  statusLine.className = state;
  statusLine.textContent = text;
  retryButton.hidden = state !== 'offline';
}

async function check() {
  show('checking', 'Checking for Korvo…');
  try {
    const answer = await korvoStatus();
    show('online', `Korvo is running (version ${answer.version ?? 'unknown'}). Clips go straight to it.`);
  } catch {
    show('offline', `Korvo is not reachable at ${KORVO_ENDPOINT}. Open the Korvo app, then check again.`);
  }
}

retryButton.addEventListener('click', check);
check();
