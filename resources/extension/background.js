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

async function runInFrame(tab, info, func, args = []) {
  try {
    const [result] = await extensionApi.scripting.executeScript({
      target: { tabId: tab.id, frameIds: [info.frameId ?? 0] },
      func,
      args,
    });
    return result?.result ?? null;
  } catch {
    // Browser pages and other protected frames cannot be scripted; the clip goes without the extra detail.
    return null;
  }
}

async function clipFor(kind, target, info, tab) {
  const pageUrl = info.pageUrl ?? tab?.url;
  if (kind === 'image') {
    const size = tab ? await runInFrame(tab, info, naturalSizeInPage, [info.srcUrl]) : null;
    return { type: 'image', src: info.srcUrl, pageUrl, target, ...(size ?? {}) };
  }
  const selected = tab ? await runInFrame(tab, info, selectionInPage) : null;
  const text = selected && selected.trim() ? selected : info.selectionText ?? '';
  return { type: 'text', text, pageUrl, target };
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

extensionApi.contextMenus.onClicked.addListener(async (info, tab) => {
  const [kind, target] = String(info.menuItemId).split('-');
  if (!MENU.some((entry) => entry.id === info.menuItemId)) return;
  const clip = await clipFor(kind, target, info, tab);
  const path = target === 'queue' ? '/api/queue' : kind === 'image' ? '/api/image' : '/api/text';
  try {
    await sendClip(path, clip);
    const where = target === 'queue' ? 'Inspiration Queue' : 'board';
    await flashBadge(tab, '✓', '#b289ef', `Sent to your Korvo ${where}`);
  } catch (error) {
    const reason = error instanceof TypeError ? 'Korvo is not running' : error.message;
    await flashBadge(tab, '!', '#ef4444', `Could not send to Korvo: ${reason}`);
  }
});
