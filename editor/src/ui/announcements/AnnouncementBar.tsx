// The slim bar under the top bars with one message or update notice from the maker's service.

import { X } from 'lucide-react';
import { useEffect, useState } from 'react';
import { nativePlatform } from '../../bridge';
import { chromeMark } from '../../chromeMark';
import { useEditorStore } from '../../store/store';
import { guessPlatform } from '../extensionDialog/browsers';
import { addDismissed, DISMISSED_KEY, noticeToShow, readDismissed, type Bootstrap } from './announcementModel';
import { pollAnnouncements } from './schedule';
import './announcements.css';

/** The service's base address is a build setting; left empty, the bar never fetches. */
const SERVICE_URL: string = import.meta.env.VITE_KORVO_ANNOUNCEMENTS_URL ?? '';

export function AnnouncementBar() {
  const presenting = useEditorStore((state) => state.previewMode);
  const [answer, setAnswer] = useState<Bootstrap | null>(null);
  const [dismissed, setDismissed] = useState(() => readDismissed(localStorage));

  useEffect(
    () =>
      pollAnnouncements(
        {
          baseUrl: SERVICE_URL,
          platform: guessPlatform(nativePlatform(), navigator),
          fetch: window.fetch.bind(window),
          now: Date.now,
          target: window,
        },
        setAnswer,
      ),
    [],
  );

  const notice = noticeToShow(answer, dismissed);
  if (presenting || !notice) return null;

  const dismiss = () => {
    const next = addDismissed(dismissed, notice.id);
    setDismissed(next);
    try {
      localStorage.setItem(DISMISSED_KEY, JSON.stringify(next));
    } catch {
      // Storage refused: the notice stays dismissed for this run.
    }
  };

  return (
    <div
      className="announcement korvo-bar"
      role="status"
      aria-live="polite"
      {...chromeMark}
      onMouseDown={(event) => event.stopPropagation()}
      onDoubleClick={(event) => event.stopPropagation()}
    >
      <span className="announcement-dot" style={{ background: notice.dot }} />
      <strong className="announcement-title">{notice.title}</strong>
      <span className="announcement-body">{notice.body}</span>
      {notice.link && (
        <a className="announcement-link" href={notice.link.href} target="_blank" rel="noopener noreferrer">
          {notice.link.label}
        </a>
      )}
      {notice.dismissible && (
        <button type="button" className="announcement-dismiss" aria-label="Dismiss announcement" onClick={dismiss}>
          <X size={12} />
        </button>
      )}
    </div>
  );
}
