import { describe, expect, it } from 'vitest';
import {
  INITIAL_TIMER,
  addFiveMinutes,
  chooseMinutes,
  formatTime,
  mainButtonLabel,
  parseCustomMinutes,
  progressPercent,
  startOrPause,
  statusLine,
  tickTimer,
} from './timerModel';

describe('focus timer', () => {
  it.each([
    [5400, '01:30:00'],
    [1500, '25:00'],
    [59, '00:59'],
    [0, '00:00'],
    [-3, '00:00'],
  ])('formats %i seconds as %s', (seconds, text) => {
    expect(formatTime(seconds)).toBe(text);
  });

  it.each([
    ['0', null],
    ['abc', null],
    ['', null],
    ['-4', null],
    ['500', 180],
    ['1', 1],
    ['42.9', 42],
  ])('custom minutes %j → %j', (text, minutes) => {
    expect(parseCustomMinutes(text)).toBe(minutes);
  });

  it('counts down to the finish, then "+5m" and Start count the added time', () => {
    let timer = startOrPause(chooseMinutes(INITIAL_TIMER, 1));
    expect([statusLine(timer), mainButtonLabel(timer)]).toEqual(['Focusing', 'Pause']);
    for (let second = 0; second < 59; second++) timer = tickTimer(timer);
    expect(timer).toMatchObject({ remaining: 1, running: true, finished: false });
    timer = tickTimer(timer);
    expect(timer).toMatchObject({ remaining: 0, running: false, finished: true });
    expect([statusLine(timer), mainButtonLabel(timer), progressPercent(timer)]).toEqual(["Time's up", 'Start', 100]);

    timer = addFiveMinutes(timer);
    expect(timer).toMatchObject({ total: 360, remaining: 300, finished: false, running: false });
    expect([statusLine(timer), mainButtonLabel(timer)]).toEqual(['Paused', 'Resume']);
    timer = tickTimer(startOrPause(timer));
    expect(timer).toMatchObject({ remaining: 299, running: true });
  });

  it('Start on a finished timer refills the whole duration', () => {
    const finished = { ...chooseMinutes(INITIAL_TIMER, 10), remaining: 0, finished: true };
    expect(startOrPause(finished)).toMatchObject({ remaining: 600, running: true, finished: false });
  });
});
