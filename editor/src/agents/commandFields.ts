// Reading the loosely typed fields of an agent command. An absent field, an empty string or a
// value of the wrong type takes the action's default, so a sloppy command still does something
// sensible instead of writing odd values into the board.

import { isRecord } from '../document/boards';
import type { AnchorSide, Point } from '../document/types';

export type AgentCommand = Record<string, unknown> & { action: string };

const SIDES: readonly AnchorSide[] = ['top', 'right', 'bottom', 'left', 'auto'];

export function isAgentCommand(value: unknown): value is AgentCommand {
  return isRecord(value) && typeof value.action === 'string';
}

/** A non-empty string field, else the fallback. */
export function text(command: Record<string, unknown>, key: string, fallback: string): string {
  const value = command[key];
  return typeof value === 'string' && value.length > 0 ? value : fallback;
}

/** A non-empty string field, or undefined when absent. */
export function optionalText(command: Record<string, unknown>, key: string): string | undefined {
  const value = text(command, key, '');
  return value === '' ? undefined : value;
}

function finite(value: unknown): value is number {
  return typeof value === 'number' && Number.isFinite(value);
}

/** A size field: a positive finite number, else the fallback. */
export function size(command: Record<string, unknown>, key: string, fallback: number): number {
  const value = command[key];
  return finite(value) && value > 0 ? value : fallback;
}

/** A positive finite size, or undefined. */
export function optionalSize(command: Record<string, unknown>, key: string): number | undefined {
  const value = command[key];
  return finite(value) && value > 0 ? value : undefined;
}

/** The explicit position, rounded; null unless both `x` and `y` are numbers. */
export function explicitPosition(command: Record<string, unknown>): Point | null {
  const { x, y } = command;
  return finite(x) && finite(y) ? { x: Math.round(x), y: Math.round(y) } : null;
}

export function side(command: Record<string, unknown>, key: string, fallback: AnchorSide): AnchorSide {
  const value = command[key];
  return SIDES.includes(value as AnchorSide) ? (value as AnchorSide) : fallback;
}
