// View values as the renderers may use them: unusable numbers fall back to the identity view.

export function safeZoom(zoom: number): number {
  return Number.isFinite(zoom) && zoom > 0.01 ? zoom : 1;
}

export function safePan(pan: number): number {
  return Number.isFinite(pan) ? pan : 0;
}
