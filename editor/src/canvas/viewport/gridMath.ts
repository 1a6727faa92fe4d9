// Dot-grid lattice: one dot per tile, thinned by powers of two so dots never crowd closer than 10 px.

import { safeZoom } from './safeView';

export const GRID_UNIT = 24;
const MIN_SCREEN_SPACING = 10;
const MAX_MULTIPLIER = 4096;

export interface GridMetrics {
  /** Lattice multiplier over the 24-unit base. */
  multiplier: number;
  /** Screen distance between neighbouring dots, px. */
  spacing: number;
  /** Dot radius, px. */
  radius: number;
  /** How far the layer reaches past every window edge, px. */
  bleed: number;
}

export function gridMetrics(zoom: number): GridMetrics {
  const s = safeZoom(zoom);
  let multiplier = 1;
  while (GRID_UNIT * multiplier * s < MIN_SCREEN_SPACING && multiplier < MAX_MULTIPLIER) multiplier *= 2;
  const spacing = Math.max(MIN_SCREEN_SPACING, GRID_UNIT * multiplier * s);
  const radius = Math.min(2.4, Math.max(1, 1.25 * Math.pow(s, 0.35)));
  return { multiplier, spacing, radius, bleed: Math.ceil(spacing) + 4 };
}

/** Translation of the grid layer: the pan reduced into one tile, always in [0, spacing). */
export function gridOffset(pan: number, spacing: number): number {
  const p = Number.isFinite(pan) ? pan : 0;
  return ((p % spacing) + spacing) % spacing;
}

export const GRID_DOT_COLOUR = { dark: 'rgba(255, 255, 255, 0.08)', light: 'rgba(0, 0, 0, 0.07)' } as const;
