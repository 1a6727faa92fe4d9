// Taking samples of a freehand stroke: close ones are dropped, and the fountain pen gives each new
// sample a width from its distance to the previous one.

import type { Point } from '../../document/types';
import { fountainWidth, MIN_SAMPLE_GAP, type Pen, type Sample } from './pens';

/** The first sample of a stroke; it carries the full line width. */
export function firstSample(point: Point, lineWidth: number): Sample {
  return { x: point.x, y: point.y, w: lineWidth };
}

/** Appends the pointer as a sample unless it lies within 1.2 px of the last one; true when added. */
export function addSample(samples: Sample[], point: Point, pen: Pen, lineWidth: number): boolean {
  const last = samples[samples.length - 1];
  const distance = Math.hypot(point.x - last.x, point.y - last.y);
  if (distance < MIN_SAMPLE_GAP) return false;
  samples.push(pen.outline ? { x: point.x, y: point.y, w: fountainWidth(last.w ?? lineWidth, distance, lineWidth) } : { x: point.x, y: point.y });
  return true;
}
