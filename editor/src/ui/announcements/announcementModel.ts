// What the announcement bar shows, from the service's answer and the dismissed notices.

export const EDITOR_VERSION = '1.2.1';
export const DISMISSED_KEY = 'korvo_dismissed_remote_notices_v1';
const MAX_DISMISSED = 100;

export type NoticeKind = 'info' | 'update' | 'warning' | 'celebration';

export interface RemoteMessage {
  id: string;
  kind: NoticeKind | string;
  title: string;
  body: string;
  ctaUrl?: string | null;
  ctaLabel?: string | null;
  isPinned?: boolean;
}

export interface Release {
  version: string;
  notes: string;
  downloadUrl?: string | null;
  downloadPageUrl?: string | null;
  isMandatory?: boolean;
}

export interface Bootstrap {
  ok: boolean;
  messages: RemoteMessage[];
  latestRelease: Release | null;
  updateAvailable: boolean;
}

export interface Notice {
  id: string;
  dot: string;
  title: string;
  body: string;
  link: { href: string; label: string } | null;
  dismissible: boolean;
}

const DOT_BY_KIND: Record<string, string> = { info: '#b289ef', update: '#22c55e', warning: '#f59e0b', celebration: '#d946ef' };

const httpsOnly = (address: string | null | undefined) => {
  if (!address) return null;
  try {
    return new URL(address).protocol === 'https:' ? address : null;
  } catch {
    return null;
  }
};

function releaseNotice(release: Release): Notice {
  const href = httpsOnly(release.downloadUrl || release.downloadPageUrl);
  return {
    id: `release_${release.version}`,
    dot: '#22c55e',
    title: `Korvo ${release.version} is available`,
    body: release.notes,
    link: href ? { href, label: 'Download' } : null,
    dismissible: !release.isMandatory,
  };
}

function messageNotice(message: RemoteMessage): Notice {
  const href = httpsOnly(message.ctaUrl);
  return {
    id: message.id,
    dot: DOT_BY_KIND[message.kind] ?? DOT_BY_KIND.info,
    title: message.title,
    body: message.body,
    link: href ? { href, label: message.ctaLabel || 'Open' } : null,
    dismissible: !message.isPinned,
  };
}

/** The one notice to show, or null. */
export function noticeToShow(answer: Bootstrap | null, dismissed: readonly string[]): Notice | null {
  if (!answer) return null;
  const gone = new Set(dismissed);
  const visible = answer.messages.filter((message) => message.isPinned || !gone.has(message.id));
  const release = answer.latestRelease;
  const eligible = answer.updateAvailable && release !== null && (release.isMandatory || !gone.has(`release_${release.version}`));
  if (eligible && (visible.length === 0 || release.isMandatory)) return releaseNotice(release);
  return visible.length > 0 ? messageNotice(visible[0]) : null;
}

/** The dismissed ids with one more, keeping the 100 most recent. */
export function addDismissed(dismissed: readonly string[], id: string): string[] {
  return [...dismissed.filter((known) => known !== id), id].slice(-MAX_DISMISSED);
}

export function readDismissed(storage: Pick<Storage, 'getItem'>): string[] {
  try {
    const parsed: unknown = JSON.parse(storage.getItem(DISMISSED_KEY) ?? '[]');
    return Array.isArray(parsed) ? parsed.filter((id): id is string => typeof id === 'string') : [];
  } catch {
    return [];
  }
}

/** Accepts only a well-formed answer with `ok` true. */
export function readBootstrap(value: unknown): Bootstrap | null {
  if (typeof value !== 'object' || value === null) return null;
  const record = value as Partial<Bootstrap>;
  if (record.ok !== true) return null;
  return {
    ok: true,
    messages: Array.isArray(record.messages) ? record.messages.filter((m) => m && typeof m.id === 'string') : [],
    latestRelease: record.latestRelease && typeof record.latestRelease.version === 'string' ? record.latestRelease : null,
    updateAvailable: record.updateAvailable === true,
  };
}
