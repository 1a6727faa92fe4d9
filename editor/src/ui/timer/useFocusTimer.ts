// The focus timer's state, its once-a-second countdown and what happens when it ends.

import { useCallback, useEffect, useState } from 'react';
import { showToast } from '../../actions/toast';
import { useEditorStore } from '../../store/store';
import { playChime } from './chime';
import { INITIAL_TIMER, tickTimer, type TimerState } from './timerModel';

export function useFocusTimer() {
  const [timer, setTimer] = useState<TimerState>(INITIAL_TIMER);
  const [chimeOn, setChimeOn] = useState(true);

  useEffect(() => {
    if (!timer.running) return;
    const interval = setInterval(() => {
      setTimer(tickTimer);
    }, 1000);
    return () => clearInterval(interval);
  }, [timer.running]);

  // The countdown's end is seen once, as the change to finished.
  useEffect(() => {
    if (!timer.finished || timer.remaining !== 0) return;
    if (chimeOn) playChime();
    useEditorStore.getState().triggerMascotMood('happy', 3200);
    showToast('Moodboard timer complete!');
  }, [timer.finished]); // eslint-disable-line react-hooks/exhaustive-deps -- only the change to finished counts

  const apply = useCallback((change: (state: TimerState) => TimerState) => setTimer(change), []);
  return { timer, apply, chimeOn, setChimeOn };
}
