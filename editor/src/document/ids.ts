// Identifier formats. Ids are compared as exact strings; agents may bring ids of any form.

const BASE36 = '0123456789abcdefghijklmnopqrstuvwxyz';

/** Rises by one per item or connection id made in this run, so two ids of one millisecond differ. */
let idCounter = 0;

function randomBase36(length: number): string {
  const bytes = new Uint8Array(length);
  crypto.getRandomValues(bytes);
  let out = '';
  // 252 is the largest multiple of 36 below 256; redraw above it to keep every character equally likely.
  for (let i = 0; i < length; i++) {
    let byte = bytes[i];
    while (byte >= 252) byte = crypto.getRandomValues(new Uint8Array(1))[0];
    out += BASE36[byte % 36];
  }
  return out;
}

/** Id of an item or connection: "el-", time in base 36, run counter, 5 random characters. */
export function newItemId(now: number = Date.now()): string {
  idCounter += 1;
  return `el-${now.toString(36)}-${idCounter}-${randomBase36(5)}`;
}

/** Id of a board (page) of the project: "board-", time in base 36, 4 random characters. */
export function newBoardId(now: number = Date.now()): string {
  return `board-${now.toString(36)}-${randomBase36(4)}`;
}

/** Id of an artboard item: "board-", time in decimal, 4 random characters. */
export function newArtboardId(now: number = Date.now()): string {
  return `board-${now}-${randomBase36(4)}`;
}
