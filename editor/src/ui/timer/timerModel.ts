// The focus timer's state and its operations, as pure functions. Times are whole seconds.

export const PRESET_MINUTES = [5, 10, 15, 25, 45, 60] as const;
export const MIN_CUSTOM_MINUTES = 1;
export const MAX_CUSTOM_MINUTES = 180;

export interface TimerState {
  total: number;
  remaining: number;
  running: boolean;
  finished: boolean;
  customText: string;
}

export const INITIAL_TIMER: TimerState = { total: 1500, remaining: 1500, running: false, finished: false, customText: '25' };

const two = (value: number) => String(value).padStart(2, '0');

/** "01:30:00" with at least an hour left, else "25:00". */
export function formatTime(seconds: number): string {
  const whole = Math.max(0, Math.floor(seconds));
  const hours = Math.floor(whole / 3600);
  const minutes = Math.floor((whole % 3600) / 60);
  const rest = whole % 60;
  return hours > 0 ? `${two(hours)}:${two(minutes)}:${two(rest)}` : `${two(minutes)}:${two(rest)}`;
}

/** The minutes a custom entry sets, or null when it is to be ignored (not a number, below 1). */
export function parseCustomMinutes(text: string): number | null {
  const minutes = Number.parseInt(text, 10);
  if (Number.isNaN(minutes) || minutes < MIN_CUSTOM_MINUTES) return null;
  return Math.min(MAX_CUSTOM_MINUTES, minutes);
}

export function chooseMinutes(state: TimerState, minutes: number): TimerState {
  return { ...state, running: false, finished: false, total: minutes * 60, remaining: minutes * 60, customText: String(minutes) };
}

export function startOrPause(state: TimerState): TimerState {
  if (state.remaining <= 0) return { ...state, remaining: state.total, finished: false, running: true };
  return { ...state, finished: false, running: !state.running };
}

export function resetTimer(state: TimerState): TimerState {
  return { ...state, running: false, finished: false, remaining: state.total };
}

export function addFiveMinutes(state: TimerState): TimerState {
  return { ...state, total: state.total + 300, remaining: state.remaining + 300, finished: false };
}

/** One second of countdown; the tick that finds one second or less left finishes it. */
export function tickTimer(state: TimerState): TimerState {
  if (!state.running) return state;
  if (state.remaining <= 1) return { ...state, running: false, remaining: 0, finished: true };
  return { ...state, remaining: state.remaining - 1 };
}

export type TimerPhase = 'rest' | 'running' | 'paused' | 'finished';

export function timerPhase(state: TimerState): TimerPhase {
  if (state.finished) return 'finished';
  if (state.running) return 'running';
  return state.remaining === state.total ? 'rest' : 'paused';
}

export function statusLine(state: TimerState): string {
  if (state.finished) return "Time's up";
  if (state.running) return 'Focusing';
  return state.remaining !== state.total ? 'Paused' : 'Pick a duration';
}

/** Share of the duration already spent, 0 to 100. */
export function progressPercent(state: TimerState): number {
  if (state.total <= 0) return 0;
  return Math.min(100, Math.max(0, ((state.total - state.remaining) / state.total) * 100));
}

export function mainButtonLabel(state: TimerState): string {
  if (state.running) return 'Pause';
  return state.remaining !== state.total && state.remaining > 0 ? 'Resume' : 'Start';
}
