export function photo(width: number, height: number, seed: number, type: string, quality: number): Promise<Blob>;
/** Frame intervals (ms) from now until `done()` settles and `afterMs` more have passed. */
export function framesDuring(done: () => Promise<unknown>, afterMs: number): Promise<number[]>;
