// Talking to Korvo's loopback companion server, shared by the command-line client and the MCP
// server (which bundles it). Node 18 or later, no dependencies.
import { request } from 'node:http';

export const DEFAULT_ENDPOINT = 'http://127.0.0.1:48123';
// Longer than the server's own 10 s wait for the editor, so its 504 answer arrives first.
const TIMEOUT_MS = 15_000;

export class UsageError extends Error {}

/** Korvo unreachable or refusing; `answer` is the server's parsed JSON answer, when there was one. */
export class KorvoError extends Error {
  constructor(message, answer) {
    super(message);
    this.answer = answer;
  }
}

export const isObject = (value) => value !== null && typeof value === 'object' && !Array.isArray(value);

export function parseAnswer(text) {
  try {
    return JSON.parse(text);
  } catch {
    return undefined;
  }
}

/** The endpoint as a URL: the given text, else $KORVO_ENDPOINT, else the default address. */
export function endpointUrl(text = process.env.KORVO_ENDPOINT ?? DEFAULT_ENDPOINT) {
  let url;
  try {
    url = new URL(text);
  } catch {
    throw new UsageError(`Invalid endpoint "${text}"`);
  }
  if (url.protocol !== 'http:') throw new UsageError(`The endpoint must be an http:// address, not "${text}"`);
  return url;
}

/** One request; resolves to { status, type, body (a Buffer), text }. */
export function call(endpoint, method, path, payload) {
  const body = payload === undefined ? undefined : Buffer.from(JSON.stringify(payload), 'utf8');
  const target = new URL(path, endpoint);
  return new Promise((resolve, reject) => {
    const req = request(
      target,
      {
        method,
        headers: body ? { 'Content-Type': 'application/json', 'Content-Length': body.length } : {},
        timeout: TIMEOUT_MS,
      },
      (res) => {
        const chunks = [];
        res.on('data', (chunk) => chunks.push(chunk));
        res.on('end', () => {
          const bytes = Buffer.concat(chunks);
          resolve({ status: res.statusCode, type: res.headers['content-type'] ?? '', body: bytes, text: bytes.toString('utf8') });
        });
        res.on('error', reject);
      },
    );
    req.on('timeout', () => req.destroy(new KorvoError(`Korvo did not answer within ${TIMEOUT_MS / 1000} seconds`)));
    req.on('error', (error) => {
      if (error instanceof KorvoError) return reject(error);
      if (['ECONNREFUSED', 'ECONNRESET', 'EHOSTUNREACH', 'ENOTFOUND', 'EADDRNOTAVAIL'].includes(error.code)) {
        return reject(new KorvoError(`Korvo is not running (nothing answered at ${endpoint.origin}). Start Korvo and try again.`));
      }
      reject(new KorvoError(`Could not reach Korvo at ${endpoint.origin}: ${error.message}`));
    });
    req.end(body);
  });
}

/** The error for an answer other than 200, carrying Korvo's own message. */
export function describeRefusal({ status, text }) {
  const answer = parseAnswer(text);
  const reason = isObject(answer) && typeof answer.error === 'string' ? answer.error : text || `HTTP ${status}`;
  if (status === 400 || status === 413) return new KorvoError(`Korvo refused the payload: ${reason}`, answer);
  if (status === 403) return new KorvoError(`Korvo refused the request: ${reason}`, answer);
  return new KorvoError(`Korvo answered HTTP ${status}: ${reason}`, answer);
}

/** GET a route; the reply, or a KorvoError unless it answered 200. */
export async function read(endpoint, path) {
  const reply = await call(endpoint, 'GET', path);
  if (reply.status !== 200) throw describeRefusal(reply);
  return reply;
}

/** POST an agent payload; Korvo's answer ({ accepted, count, ok }) or a KorvoError. */
export async function postAgentPayload(endpoint, payload) {
  const reply = await call(endpoint, 'POST', '/api/cli', payload);
  if (reply.status !== 200) throw describeRefusal(reply);
  return parseAnswer(reply.text) ?? {};
}

/** The screenshot route's query for the whole board or the window, at an optional width. */
export function screenshotPath({ view = false, width } = {}) {
  const query = new URLSearchParams();
  if (view) query.set('view', '1');
  if (width !== undefined) query.set('width', String(width));
  const text = query.toString();
  return text ? `/api/screenshot?${text}` : '/api/screenshot';
}
