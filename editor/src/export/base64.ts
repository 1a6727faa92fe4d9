// Base64 of large byte arrays, in slices small enough for the argument limits of String.fromCharCode.

const SLICE = 0x8000;

export function encodeBase64(bytes: Uint8Array | Uint8ClampedArray): string {
  const parts: string[] = [];
  for (let i = 0; i < bytes.length; i += SLICE) {
    parts.push(String.fromCharCode(...bytes.subarray(i, i + SLICE)));
  }
  return btoa(parts.join(''));
}
