// Context-menu entries that clip images and selected text into Korvo.
// Firefox loads korvo-link.js before this script; Chrome's service worker imports it here.
if (typeof importScripts === 'function') importScripts('korvo-link.js');

const MENU = [
  { id: 'image-board', title: 'Send image to Korvo board', contexts: ['image'] },
  { id: 'image-queue', title: 'Send image to Korvo Inspiration Queue', contexts: ['image'] },
  { id: 'text-board', title: 'Send selected text to Korvo board', contexts: ['selection'] },
  { id: 'text-queue', title: 'Send selected text to Korvo Inspiration Queue', contexts: ['selection'] },
];

async function createMenu() {
  await extensionApi.contextMenus.removeAll();
  for (const entry of MENU) extensionApi.contextMenus.create(entry);
}

extensionApi.runtime.onInstalled.addListener(createMenu);
extensionApi.runtime.onStartup.addListener(createMenu);

// Runs in the clicked frame: the natural size of the image with that address, when the page has it loaded.
function naturalSizeInPage(src) {
  const image = Array.from(document.images).find((img) => img.currentSrc === src || img.src === src);
  return image && image.naturalWidth > 0 ? { width: image.naturalWidth, height: image.naturalHeight } : null;
}

// Runs in the clicked frame: the selection with its line breaks (the menu's copy flattens them).
function selectionInPage() {
  return String(window.getSelection() ?? '');
}

// Right after a menu click on a page the extension has not scripted yet, the browser may still
// refuse with "Cannot access contents of the page" for a moment; it then succeeds.
const SCRIPT_RETRY_DELAYS_MS = [100, 200, 400, 800];
const wait = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The function's result in the clicked frame, or { failed } with the browser's reason after the retries.
async function runInFrame(tab, info, func, args = []) {
  let reason = '';
  for (const delay of [0, ...SCRIPT_RETRY_DELAYS_MS]) {
    if (delay > 0) await wait(delay);
    try {
      const [result] = await extensionApi.scripting.executeScript({
        target: { tabId: tab.id, frameIds: [info.frameId ?? 0] },
        func,
        args,
      });
      return { value: result?.result ?? null };
    } catch (error) {
      reason = error?.message ?? String(error);
    }
  }
  return { failed: reason };
}

// The clip and, when the page could not be read, the reason its details are missing.
async function clipFor(kind, target, info, tab) {
  const pageUrl = info.pageUrl ?? tab?.url;
  if (kind === 'image') {
    const size = tab ? await runInFrame(tab, info, naturalSizeInPage, [info.srcUrl]) : { failed: 'no tab' };
    return { clip: { type: 'image', src: info.srcUrl, pageUrl, target, ...(size.value ?? {}) }, degraded: size.failed };
  }
  const selected = tab ? await runInFrame(tab, info, selectionInPage) : { failed: 'no tab' };
  const text = selected.value && selected.value.trim() ? selected.value : info.selectionText ?? '';
  return { clip: { type: 'text', text, pageUrl, target }, degraded: selected.failed };
}

async function flashBadge(tab, text, color, title) {
  const tabId = tab?.id;
  await extensionApi.action.setBadgeBackgroundColor({ color, tabId });
  await extensionApi.action.setBadgeText({ text, tabId });
  await extensionApi.action.setTitle({ title, tabId });
  setTimeout(() => {
    extensionApi.action.setBadgeText({ text: '', tabId });
    extensionApi.action.setTitle({ title: 'Korvo Clipper', tabId });
  }, 2500);
}

// The toolbar badge is out of sight while the icon is unpinned, so what needs the user's attention
// is also told in a system notification.
function notify(title, message) {
  return extensionApi.notifications.create({
    type: 'basic',
    iconUrl: extensionApi.runtime.getURL('icons/icon-128.png'),
    title,
    message,
  });
}

async function handleMenuClick(info, tab) {
  if (!MENU.some((entry) => entry.id === info.menuItemId)) return;
  const [kind, target] = String(info.menuItemId).split('-');
  const { clip, degraded } = await clipFor(kind, target, info, tab);
  const path = target === 'queue' ? '/api/queue' : kind === 'image' ? '/api/image' : '/api/text';
  const where = target === 'queue' ? 'Inspiration Queue' : 'board';
  try {
    await sendClip(path, clip);
  } catch (error) {
    const offline = error instanceof TypeError;
    const reason = offline ? 'Korvo is not running' : error.message;
    await flashBadge(tab, '!', '#ef4444', `Could not send to Korvo: ${reason}`);
    await notify(
      offline ? 'Korvo is not running' : 'Korvo did not take the clip',
      offline ? 'Open the Korvo app, then send the clip again.' : reason,
    );
    return;
  }
  await flashBadge(tab, '✓', '#b289ef', `Sent to your Korvo ${where}`);
  if (degraded) {
    const lost = kind === 'image' ? "the image's size" : 'the line breaks of the selection';
    await notify(`Sent to your Korvo ${where} without ${lost}`, `The page could not be read: ${degraded}`);
  }
}

extensionApi.contextMenus.onClicked.addListener(handleMenuClick);
