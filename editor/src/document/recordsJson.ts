// JSON of the record lists a save writes into the local mirror. Records are replaced, never
// changed in place, so each record's text is made once and reused by every later save: a board
// holding pictures as data URLs would otherwise serialise every picture again on each save, which
// stalls the page for hundreds of milliseconds once a few photos are on it.

import type { BoardRecord } from './types';

const texts = new WeakMap<object, string>();

function recordJson(record: object): string {
  let text = texts.get(record);
  if (text === undefined) {
    text = JSON.stringify(record);
    texts.set(record, text);
  }
  return text;
}

/** The same text as JSON.stringify(records), for records that are plain objects. */
export function recordsJson(records: readonly object[]): string {
  return `[${records.map(recordJson).join(',')}]`;
}

/** The board list as JSON, each record's items written from their kept texts (as its last key). */
export function boardsJson(boards: readonly BoardRecord[]): string {
  const written = boards.map(({ items, ...rest }) => {
    const head = JSON.stringify(rest);
    if (!items) return head;
    return `${head.slice(0, -1)},"items":${recordsJson(items)}}`;
  });
  return `[${written.join(',')}]`;
}
