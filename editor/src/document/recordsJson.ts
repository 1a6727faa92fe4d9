// JSON text of the record lists a save writes. Records are replaced, never changed in place, so
// each record's text is made once per form and reused by every later save: a board holding
// pictures as data URLs would otherwise serialise every picture again on each save.
//
// Text is built by generators that pause after each record they had to write afresh. A save runs
// them in short slices between frames; a flush runs them to the end at once (`finish`).

import type { BoardRecord } from './types';

/**
 * The texts joined by a separator. Joining by concatenation lets the engine keep the parts as
 * they are until the whole text is read; a join copies every part at once, into freshly touched
 * memory, which for a board of pictures costs hundreds of milliseconds at every level of the
 * document.
 */
function joined(texts: readonly string[], separator: string): string {
  let text = texts.length > 0 ? texts[0] : '';
  for (let i = 1; i < texts.length; i++) text += separator + texts[i];
  return text;
}

/** Work that can pause between steps and ends with a value. */
export type Work<T> = Generator<void, T, void>;

/** Runs work to its end without pausing. */
export function finish<T>(work: Work<T>): T {
  for (;;) {
    const step = work.next();
    if (step.done) return step.value;
  }
}

/** How one record is written; each form keeps its own texts. */
export interface RecordForm {
  write(record: object): string;
  texts: WeakMap<object, string>;
}

function recordForm(write: (record: object) => string): RecordForm {
  return { write, texts: new WeakMap() };
}

/** Whether a value is an image item carrying its picture inline. */
function holdsPictureData(record: object): boolean {
  const { kind, src } = record as { kind?: unknown; src?: unknown };
  return kind === 'image' && typeof src === 'string' && src.startsWith('data:');
}

export const COMPACT = recordForm((record) => JSON.stringify(record));

/**
 * Compact, with the inline picture of image items left out. The desktop app keeps its pictures in
 * the board file; the local mirror there only gives a first picture until the file is loaded, and
 * picture data would make every mirror write cost a long frame (or be refused for its size).
 */
export const COMPACT_WITHOUT_PICTURE_DATA = recordForm((record) => JSON.stringify(holdsPictureData(record) ? { ...record, src: undefined } : record));

const INDENT = '  ';
const indentedForms = new Map<number, RecordForm>();

/** Indented by two spaces per level, as a value standing at `depth` inside an indented document. */
function indentedAt(depth: number): RecordForm {
  let form = indentedForms.get(depth);
  if (!form) {
    const lineStart = `\n${INDENT.repeat(depth)}`;
    // JSON escapes line breaks inside strings, so every raw line break is one of the layout's.
    form = recordForm((record) => JSON.stringify(record, null, 2).replaceAll('\n', lineStart));
    indentedForms.set(depth, form);
  }
  return form;
}

/** The texts of the records in one form, pausing after each record written afresh. */
function* recordTexts(records: readonly unknown[], form: RecordForm): Work<string[]> {
  const texts = new Array<string>(records.length);
  for (let i = 0; i < records.length; i++) {
    const record = records[i];
    if (typeof record !== 'object' || record === null) {
      // Lists are taken from files as they stand, so an entry may be any JSON value.
      texts[i] = JSON.stringify(record) ?? 'null';
      continue;
    }
    let text = form.texts.get(record);
    if (text === undefined) {
      text = form.write(record);
      form.texts.set(record, text);
      texts[i] = text;
      yield;
    }
    texts[i] = text;
  }
  return texts;
}

/** The same text as JSON.stringify(records) (in the given form). */
export function* recordsJson(records: readonly unknown[], form: RecordForm = COMPACT): Work<string> {
  return `[${joined(yield* recordTexts(records, form), ',')}]`;
}

/** The board list as compact JSON, each record's items written in the form (as its last key). */
export function* boardsJson(boards: readonly BoardRecord[], form: RecordForm = COMPACT): Work<string> {
  const written: string[] = [];
  for (const { items, ...rest } of boards) {
    const head = JSON.stringify(rest);
    written.push(items ? `${head.slice(0, -1)},"items":${yield* recordsJson(items, form)}}` : head);
  }
  return `[${joined(written, ',')}]`;
}

/** Keys whose record lists are written from kept texts. */
const RECORD_LISTS = new Set(['items', 'connections']);

/**
 * The same text as JSON.stringify(value, null, 2) placed at `depth`, for a document whose `items`
 * and `connections` lists (at any level, such as inside board records) hold records.
 */
export function* indentedJson(value: unknown, depth = 0, key = ''): Work<string | undefined> {
  const inside = `\n${INDENT.repeat(depth + 1)}`;
  const close = `\n${INDENT.repeat(depth)}`;
  if (Array.isArray(value)) {
    if (value.length === 0) return '[]';
    let texts: string[];
    if (RECORD_LISTS.has(key)) {
      texts = yield* recordTexts(value, indentedAt(depth + 1));
    } else {
      texts = [];
      for (const entry of value) texts.push((yield* indentedJson(entry, depth + 1)) ?? 'null');
    }
    return `[${inside}${joined(texts, `,${inside}`)}${close}]`;
  }
  if (typeof value === 'object' && value !== null && Object.getPrototypeOf(value) === Object.prototype) {
    const entries: string[] = [];
    for (const [name, entry] of Object.entries(value)) {
      const text = yield* indentedJson(entry, depth + 1, name);
      if (text !== undefined) entries.push(`${JSON.stringify(name)}: ${text}`);
    }
    return entries.length === 0 ? '{}' : `{${inside}${joined(entries, `,${inside}`)}${close}}`;
  }
  // Anything else (numbers, strings, and values JSON leaves out, which give undefined).
  return JSON.stringify(value, null, 2)?.replaceAll('\n', close);
}
