// The only module that knows how the editor talks to the native core.
//
// Wire: a POST to ipc://localhost/<command> with the JSON arguments. A call whose arguments are
// one string sends that string itself as the body and names its key in the address
// (ipc://localhost/<command>?arg=<key>): a board text of many megabytes is then neither escaped
// into an envelope here nor parsed out of it on the native side. A string longer than one piece
// goes in pieces, a few requests at a time (WebKit carries one body of many megabytes far more
// slowly than several of a few megabytes): each piece to ...?arg=<key>&upload=<id>&piece=<i>
// &pieces=<n>, answered 204, then a commit without body to ...?arg=<key>&upload=<id>&pieces=<n>,
// which the native core answers like any call. Inside Korvo's window a long string goes another way
// when the page extension is there: its UTF-8 bytes are written into the save area, memory the
// native core shares with the page, and only lengths travel. The text is written a part at a time;
// after each part the page reports how far it has written (...?arg=<key>&area=<id>&call=<id>
// &ready=<bytes>, answered 204), so that the native core copies and stores that part while the
// page writes the next, and at the end it commits the length (...&call=<id>&length=<bytes>),
// which the native core answers like any call. It answers 200 with the JSON result, or 400 with
// the error as a JSON string. Events from the native core arrive through
// window.__korvoDispatchEvent(name, payload), which the shell calls.

const IPC_ORIGIN = 'ipc://localhost';

declare global {
  interface Window {
    __korvoNative?: { platform: string };
    __korvoDispatchEvent?: (event: string, payload: unknown) => void;
    /** The save area's entry point, put there by the page extension in Korvo's own window. */
    __korvoSaveArea?: SaveAreaHost;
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

/** UTF-16 units in one piece of a long string argument, and how many pieces travel at once. */
export const PIECE_LENGTH = 4 * 1024 * 1024;
const PIECES_IN_FLIGHT = 4;

/** Where a long text is cut: every PIECE_LENGTH units, never between the halves of a surrogate pair. */
export function pieceBounds(text: string, pieceLength = PIECE_LENGTH): number[] {
  const bounds = [0];
  while (bounds[bounds.length - 1] < text.length) {
    let end = Math.min(bounds[bounds.length - 1] + pieceLength, text.length);
    const before = text.charCodeAt(end - 1);
    if (end < text.length && before >= 0xd800 && before <= 0xdbff) end -= 1;
    bounds.push(end);
  }
  return bounds;
}

function uploadId(): string {
  const bytes = crypto.getRandomValues(new Uint8Array(16));
  return Array.from(bytes, (byte) => byte.toString(16).padStart(2, '0')).join('');
}

/** The answer's JSON, or its text when it is not JSON. */
async function answerBody(response: Response): Promise<unknown> {
  const text = await response.text();
  try {
    return text.length > 0 ? JSON.parse(text) : null;
  } catch {
    return text;
  }
}

/** Rejection for a refused request: the native error text, or the status when there is none. */
async function refusal(command: string, response: Response): Promise<string> {
  const body = await answerBody(response);
  return typeof body === 'string' ? body : `Command ${command} failed with status ${response.status}`;
}

/** A piece the native core refused; the message is its error text. */
class PieceRefused extends Error {}

/** Sends `text` as pieces, then the commit whose answer is the call's. */
async function sendInPieces(command: string, key: string, text: string): Promise<Response> {
  const address = `${IPC_ORIGIN}/${command}?arg=${encodeURIComponent(key)}&upload=${uploadId()}`;
  const bounds = pieceBounds(text);
  const count = bounds.length - 1;
  let next = 0;
  // Once a piece is refused (the native core then drops the upload), the others stop sending.
  let refused = false;
  const sendRemaining = async () => {
    while (next < count && !refused) {
      const index = next++;
      const body = text.slice(bounds[index], bounds[index + 1]);
      const response = await fetch(`${address}&piece=${index}&pieces=${count}`, { method: 'POST', body });
      if (!response.ok) {
        refused = true;
        throw new PieceRefused(await refusal(command, response));
      }
    }
  };
  await Promise.all(Array.from({ length: Math.min(PIECES_IN_FLIGHT, count) }, sendRemaining));
  return fetch(`${address}&pieces=${count}`, { method: 'POST' });
}

/** A block of memory shared with the native core, and the number it knows it by. */
export interface SaveArea {
  id: number;
  bytes: Uint8Array;
}

/** Hands out a save area of at least `bytes` bytes: `done(area)`, or `done(null, reason)`. */
export interface SaveAreaHost {
  request(bytes: number, done: (area: SaveArea | null, reason?: string) => void): void;
}

/** Strings at least this long go through the save area when there is one. */
export const AREA_MIN_LENGTH = 64 * 1024;

/** The area each host gave; it stays from one call to the next and is replaced when a text outgrows it. */
const saveAreas = new WeakMap<SaveAreaHost, SaveArea>();
/** Calls through the area take turns: each holds it until its answer arrives. */
let areaTurns: Promise<unknown> = Promise.resolve();
const encoder = new TextEncoder();

class AreaUnavailable extends Error {}

function requestArea(host: SaveAreaHost, bytes: number): Promise<SaveArea> {
  return new Promise((resolve, reject) =>
    host.request(bytes, (area, reason) => (area ? resolve(area) : reject(new AreaUnavailable(reason ?? 'The save area was refused')))),
  );
}

/** UTF-16 units written into the area between two reports. */
export const AREA_PART_LENGTH = 4 * 1024 * 1024;
/** Writing gives the page's other work (its frames) a turn at least this often, in ms. */
const AREA_TURN_MS = 12;

/** Resolves on a later turn of the event loop, without the delay a timer may add. */
function nextTurn(): Promise<void> {
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      channel.port1.close();
      resolve();
    };
    channel.port2.postMessage(null);
  });
}

/** The host's area when it holds at least `bytes` bytes, else a new one that does. */
async function areaOf(host: SaveAreaHost, bytes: number): Promise<SaveArea> {
  let area = saveAreas.get(host);
  if (!area || area.bytes.length < bytes) area = await requestArea(host, bytes);
  saveAreas.set(host, area);
  return area;
}

/** Writes the UTF-8 bytes of `text` at the start of `area` a part at a time, calling `report`
 *  with the bytes written so far after each part but the last, and giving the page's other work
 *  a turn every AREA_TURN_MS. Resolves to the bytes written, or, when the text does not fit, to how
 *  many bytes an area needs to hold it. */
async function writeInParts(text: string, area: Uint8Array, report: (bytes: number) => void): Promise<{ written: number } | { needed: number }> {
  const bounds = pieceBounds(text, AREA_PART_LENGTH);
  let written = 0;
  let turnStarted = performance.now();
  for (let index = 0; index + 1 < bounds.length; index += 1) {
    const part = text.substring(bounds[index], bounds[index + 1]);
    const { read, written: added } = encoder.encodeInto(part, area.subarray(written));
    written += added;
    // What is left takes at most three bytes per unit.
    if (read < part.length) return { needed: written + 3 * (text.length - bounds[index] - read) };
    if (index + 2 < bounds.length) {
      report(written);
      if (performance.now() - turnStarted >= AREA_TURN_MS) {
        await nextTurn();
        turnStarted = performance.now();
      }
    }
  }
  return { written };
}

/** Sends `text` through the save area, or in the ordinary way when no area can be had. */
function sendThroughArea(host: SaveAreaHost, command: string, key: string, text: string): Promise<Response> {
  const turn = areaTurns.then(async () => {
    // Every UTF-16 unit takes at least one byte.
    let needed = text.length;
    for (;;) {
      let area: SaveArea;
      try {
        area = await areaOf(host, needed);
      } catch (error) {
        if (!(error instanceof AreaUnavailable)) throw error;
        console.warn(`${error.message}; sending ${command} without the save area`);
        return sendString(command, key, text);
      }
      const address = `${IPC_ORIGIN}/${command}?arg=${encodeURIComponent(key)}&area=${area.id}&call=${uploadId()}`;
      // A report's answer says nothing the commit's will not: a refused report ends the call.
      const report = (bytes: number) => void fetch(`${address}&ready=${bytes}`, { method: 'POST' }).catch(() => undefined);
      const outcome = await writeInParts(text, area.bytes, report);
      if ('written' in outcome) return fetch(`${address}&length=${outcome.written}`, { method: 'POST' });
      // Too little room: the whole text again, from the start of a larger area.
      needed = outcome.needed;
    }
  });
  areaTurns = turn.catch(() => undefined);
  return turn;
}

/** One string argument: as the body itself, or in pieces when it is long. */
function sendString(command: string, key: string, text: string): Promise<Response> {
  if (text.length > PIECE_LENGTH) return sendInPieces(command, key, text);
  return fetch(`${IPC_ORIGIN}/${command}?arg=${encodeURIComponent(key)}`, { method: 'POST', body: text });
}

/** Sends one call. Plain-text bodies spare each call a CORS preflight. */
function send(command: string, args: Record<string, unknown>): Promise<Response> {
  const entries = Object.entries(args);
  if (entries.length === 1 && typeof entries[0][1] === 'string') {
    const [key, text] = entries[0] as [string, string];
    const host = window.__korvoSaveArea;
    if (host && text.length >= AREA_MIN_LENGTH) return sendThroughArea(host, command, key, text);
    return sendString(command, key, text);
  }
  return fetch(`${IPC_ORIGIN}/${command}`, { method: 'POST', body: JSON.stringify(args) });
}

/** Calls a native command. Rejects with the native error text (a string) on failure. */
export async function invoke<T>(command: string, args: Record<string, unknown> = {}): Promise<T> {
  if (!isNative()) throw 'Korvo native core is not available';
  let response: Response;
  try {
    response = await send(command, args);
  } catch (error) {
    if (error instanceof PieceRefused) throw error.message;
    throw `Command ${command} could not reach the native core: ${String(error)}`;
  }
  if (response.ok) return (await answerBody(response)) as T;
  throw await refusal(command, response);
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
