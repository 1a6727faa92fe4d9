// Development builds freeze what enters the store, so that code which mutates a record in place
// (instead of replacing it) fails loudly where it happens.

function freezeDeep(value: unknown): void {
  if (typeof value !== 'object' || value === null || Object.isFrozen(value)) return;
  Object.freeze(value);
  for (const inner of Object.values(value)) freezeDeep(inner);
}

/** Freezes every object value of a state patch; objects frozen before are skipped cheaply. */
export function freezePatch(patch: object): void {
  for (const value of Object.values(patch)) freezeDeep(value);
}
