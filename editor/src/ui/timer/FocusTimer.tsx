// The focus timer in the right top bar: a button at rest, a pill with the remaining time otherwise,
// and the popover with presets, a custom duration and the controls.

import { Bell, BellOff, Pause, Play, RotateCcw, Timer, X } from 'lucide';
import { useEffect, useRef, useState } from 'react';
import {
  PRESET_MINUTES,
  addFiveMinutes,
  chooseMinutes,
  formatTime,
  mainButtonLabel,
  parseCustomMinutes,
  progressPercent,
  resetTimer,
  startOrPause,
  statusLine,
  timerPhase,
} from './timerModel';
import { useFocusTimer } from './useFocusTimer';
import { Icon } from '../icons/Icon';
import './timer.css';

type FocusTimerModel = ReturnType<typeof useFocusTimer>;

function TimerPopover({ model, onClose }: { model: FocusTimerModel; onClose(): void }) {
  const { timer, apply, chimeOn, setChimeOn } = model;
  const [customText, setCustomText] = useState(timer.customText);
  const setCustom = () => {
    const minutes = parseCustomMinutes(customText);
    if (minutes !== null) {
      apply((state) => chooseMinutes(state, minutes));
      setCustomText(String(minutes));
    }
  };
  return (
    <div className="timer-popover korvo-bar" role="dialog" aria-label="Moodboard Timer">
      <header className="timer-popover-header">
        <span className="timer-popover-title">
          <Icon icon={Timer} size={16} /> Moodboard Timer
        </span>
        <button
          type="button"
          className={`timer-chime${chimeOn ? ' is-on' : ''}`}
          aria-label={chimeOn ? 'Mute timer chime' : 'Unmute timer chime'}
          title={chimeOn ? 'Chime: On' : 'Chime: Off'}
          onClick={() => setChimeOn(!chimeOn)}
        >
          {chimeOn ? <Icon icon={Bell} size={12} /> : <Icon icon={BellOff} size={12} />}
          {chimeOn ? 'Sound On' : 'Muted'}
        </button>
        <button type="button" className="timer-icon-button" aria-label="Close timer" onClick={onClose}>
          <Icon icon={X} size={14} />
        </button>
      </header>
      <div className={`timer-big${timer.finished ? ' is-finished' : ''}`}>{formatTime(timer.remaining)}</div>
      <div className="timer-status">{statusLine(timer)}</div>
      <div className="timer-progress">
        <div className="timer-progress-fill" style={{ width: `${progressPercent(timer)}%` }} />
      </div>
      <div className="timer-presets">
        {PRESET_MINUTES.map((minutes) => (
          <button
            key={minutes}
            type="button"
            className={`korvo-button timer-preset${timer.total === minutes * 60 ? ' is-accent' : ''}`}
            onClick={() => {
              apply((state) => chooseMinutes(state, minutes));
              setCustomText(String(minutes));
            }}
          >
            {minutes} min
          </button>
        ))}
      </div>
      <div className="timer-custom">
        <input
          type="number"
          className="korvo-field"
          aria-label="Custom timer minutes"
          placeholder="Minutes"
          min={1}
          max={180}
          value={customText}
          onChange={(event) => setCustomText(event.target.value)}
          onKeyDown={(event) => {
            event.stopPropagation();
            if (event.key === 'Enter') setCustom();
          }}
        />
        <button type="button" className="korvo-button" onClick={setCustom}>
          Set
        </button>
      </div>
      <div className="timer-controls">
        <button type="button" className="korvo-button is-accent timer-main" onClick={() => apply(startOrPause)}>
          {mainButtonLabel(timer)}
        </button>
        <button type="button" className="korvo-button" title="Add 5 minutes" onClick={() => apply(addFiveMinutes)}>
          +5m
        </button>
        <button type="button" className="timer-icon-button" aria-label="Reset timer" title="Reset timer" onClick={() => apply(resetTimer)}>
          <Icon icon={RotateCcw} size={14} />
        </button>
      </div>
    </div>
  );
}

export function FocusTimer() {
  const model = useFocusTimer();
  const [open, setOpen] = useState(false);
  const box = useRef<HTMLDivElement>(null);
  const phase = timerPhase(model.timer);

  useEffect(() => {
    if (!open) return;
    const onDown = (event: MouseEvent) => {
      if (!box.current?.contains(event.target as Node)) setOpen(false);
    };
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') setOpen(false);
    };
    window.addEventListener('mousedown', onDown, true);
    window.addEventListener('keydown', onKey);
    return () => {
      window.removeEventListener('mousedown', onDown, true);
      window.removeEventListener('keydown', onKey);
    };
  }, [open]);

  return (
    <div ref={box} className="focus-timer" onMouseDown={(event) => event.stopPropagation()} onDoubleClick={(event) => event.stopPropagation()}>
      {phase === 'rest' ? (
        <button type="button" className="top-bar-button" aria-label="Moodboard Timer" title="Moodboard Timer" onClick={() => setOpen(!open)}>
          <Icon icon={Timer} size={18} />
        </button>
      ) : (
        <div className={`timer-pill${phase === 'finished' ? ' is-finished' : ''}`}>
          <span className={`timer-dot is-${phase}`} aria-hidden="true" />
          <button type="button" className="timer-pill-time" aria-label="Moodboard Timer" title="Open Moodboard Timer" onClick={() => setOpen(!open)}>
            {formatTime(model.timer.remaining)}
          </button>
          <button
            type="button"
            className="timer-icon-button"
            aria-label={model.timer.running ? 'Pause timer' : 'Resume timer'}
            title={model.timer.running ? 'Pause' : 'Resume'}
            onClick={() => model.apply(startOrPause)}
          >
            {model.timer.running ? <Icon icon={Pause} size={12} /> : <Icon icon={Play} size={12} />}
          </button>
        </div>
      )}
      {open && <TimerPopover model={model} onClose={() => setOpen(false)} />}
    </div>
  );
}
