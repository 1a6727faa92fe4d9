// The only module that knows how the editor talks to the native core.
//
// Wire: a POST to ipc://localhost/<command> with the JSON arguments. A call whose arguments are
// one string sends that string itself as the body and names its key in the address
// (ipc://localhost/<command>?arg=<key>): a board text of many megabytes is then neither escaped
// into an envelope here nor parsed out of it on the native side. The native core answers 200 with
// the JSON result, or 400 with the error as a JSON string. Events from the native core arrive
// through window.__korvoDispatchEvent(name, payload), which the shell calls.

const IPC_ORIGIN = 'ipc://localhost';

declare global {
  interface Window {
    __korvoNative?: { platform: string };
    __korvoDispatchEvent?: (event: string, payload: unknown) => void;
    /** `invoke`, in sessions driven by WebDriver only (desktop tests and the bridge benchmark). */
    __korvoInvoke?: typeof invoke;
  }
}

/** True when the page runs inside Korvo's own window rather than an ordinary browser. */
export function isNative(): boolean {
  return typeof window !== 'undefined' && window.__korvoNative !== undefined;
}

/** The operating system the native core reports ("linux", "macos"), or null in a browser. */
export function nativePlatform(): string | null {
  return isNative() ? window.__korvoNative!.platform : null;
}

/** The address and body of one call. Plain-text bodies spare each call a CORS preflight. */
function wireRequest(command: string, args: Record<string, unknown>): { url: string; body: string } {
  const entries = Object.entries(args);
  if (entries.length === 1 && typeof entries[0][1] === 'string') {
    const [key, text] = entries[0] as [string, string];
    return { url: `${IPC_ORIGIN}/${command}?arg=${encodeURIComponent(key)}`, body: text };
  }
  return { url: `${IPC_ORIGIN}/${command}`, body: JSON.stringify(args) };
}

/** Calls a native command. Rejects with the native error text (a string) on failure. */
export async function invoke<T>(command: string, args: Record<string, unknown> = {}): Promise<T> {
  if (!isNative()) throw 'Korvo native core is not available';
  const request = wireRequest(command, args);
  let response: Response;
  try {
    response = await fetch(request.url, { method: 'POST', body: request.body });
  } catch (error) {
    throw `Command ${command} could not reach the native core: ${String(error)}`;
  }
  const text = await response.text();
  let body: unknown;
  try {
    body = text.length > 0 ? JSON.parse(text) : null;
  } catch {
    body = text;
  }
  if (response.ok) return body as T;
  throw typeof body === 'string' ? body : `Command ${command} failed with status ${response.status}`;
}

if (typeof navigator !== 'undefined' && navigator.webdriver) window.__korvoInvoke = invoke;

export interface SaveDialogOptions {
  defaultPath?: string;
  filters?: { name: string; extensions: string[] }[];
}

/** Asks where to save a file. Resolves to the chosen path, or null when the user cancels. */
export function saveDialog(options: SaveDialogOptions): Promise<string | null> {
  return invoke<string | null>('plugin:dialog|save', { options });
}

type Listener = (payload: unknown) => void;
const listeners = new Map<string, Set<Listener>>();

function dispatch(event: string, payload: unknown): void {
  for (const listener of listeners.get(event) ?? []) {
    try {
      listener(payload);
    } catch (error) {
      console.error(`Listener for ${event} failed`, error);
    }
  }
}

if (typeof window !== 'undefined') window.__korvoDispatchEvent = dispatch;

/** Subscribes to an event from the native core. Resolves to the function that ends the subscription. */
export async function listen<T>(event: string, handler: (payload: T) => void): Promise<() => void> {
  const listener = handler as Listener;
  let set = listeners.get(event);
  if (!set) listeners.set(event, (set = new Set()));
  set.add(listener);
  return () => {
    listeners.get(event)?.delete(listener);
  };
}
