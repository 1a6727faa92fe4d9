// The mascot at the top centre: a rounded face whose eyes follow the pointer and blink. The eyes
// sit on a layer of their own, moved by its CSS transform on animation frames: the pointer neither
// re-renders the mascot nor makes the browser draw anything again, even over a moving canvas.

import { useEffect, useRef, useState } from 'react';
import { onActionRun } from '../../actions/table';
import { useEditorStore } from '../../store/store';
import { afterNextFrame } from '../afterNextFrame';
import { easeGaze, eyesTransform, gazeTarget, type Offset } from './gaze';
import { installMascotShadows } from './mascotShadow';
import './mascot.css';

const EYE_ASLEEP = 1.4;
const EYE_AWAKE = 5.4;
const EYE_BLINK = 0.8;

function useBlink() {
  const [awake, setAwake] = useState(false);
  const [blinking, setBlinking] = useState(false);
  const blinkFor = useRef<(ms: number) => void>(() => undefined);

  useEffect(() => {
    const timers = new Set<ReturnType<typeof setTimeout>>();
    const later = (ms: number, run: () => void) => {
      const timer = setTimeout(() => {
        timers.delete(timer);
        run();
      }, ms);
      timers.add(timer);
    };
    blinkFor.current = (ms) => {
      setBlinking(true);
      later(ms, () => setBlinking(false));
    };
    const scheduleBlink = () =>
      later(3000 + Math.random() * 2600, () => {
        blinkFor.current(130);
        later(130, scheduleBlink);
      });
    later(200, () => setAwake(true));
    scheduleBlink();
    return () => timers.forEach(clearTimeout);
  }, []);

  const height = blinking ? EYE_BLINK : awake ? EYE_AWAKE : EYE_ASLEEP;
  return { height, blink: (ms: number) => blinkFor.current(ms) };
}

function useGaze(face: React.RefObject<HTMLDivElement | null>, eyes: React.RefObject<SVGSVGElement | null>) {
  useEffect(() => {
    // Measured at the first pointer move after start or a resize: measuring on mount would make
    // the browser lay the page out before its first frame, and again after the rest of start-up.
    let centre: Offset | null = null;
    let shown: Offset = { x: 0, y: 0 };
    let target: Offset = { x: 0, y: 0 };
    let frame = 0;
    const measure = () => {
      const box = face.current?.getBoundingClientRect();
      return box ? { x: box.left + box.width / 2, y: box.top + box.height / 2 } : null;
    };
    const forget = () => {
      centre = null;
    };
    const step = () => {
      const next = easeGaze(shown, target);
      frame = 0;
      if (!next) return;
      shown = next;
      if (eyes.current) eyes.current.style.transform = eyesTransform(shown);
      frame = requestAnimationFrame(step);
    };
    const onMove = (event: PointerEvent) => {
      centre ??= measure();
      if (!centre) return;
      target = gazeTarget(event.clientX - centre.x, event.clientY - centre.y);
      if (frame === 0) frame = requestAnimationFrame(step);
    };
    window.addEventListener('pointermove', onMove, { passive: true });
    window.addEventListener('resize', forget);
    return () => {
      window.removeEventListener('pointermove', onMove);
      window.removeEventListener('resize', forget);
      cancelAnimationFrame(frame);
    };
  }, [face, eyes]);
}

export function Mascot() {
  const theme = useEditorStore((state) => state.theme);
  const mood = useEditorStore((state) => state.mascotMood);
  const face = useRef<HTMLDivElement>(null);
  const eyes = useRef<SVGSVGElement>(null);
  const { height, blink } = useBlink();
  useGaze(face, eyes);
  // Until its image is drawn the shadow is a CSS filter that looks the same.
  useEffect(() => afterNextFrame(() => installMascotShadows()), []);

  useEffect(() => {
    if (mood !== 'default') blink(160);
  }, [mood]); // eslint-disable-line react-hooks/exhaustive-deps -- a blink per change of mood

  // Every action a user runs gets a glance back.
  useEffect(() => onActionRun(() => blink(150)), []); // eslint-disable-line react-hooks/exhaustive-deps

  return (
    <div ref={face} className={`mascot mascot-${theme}`} title="Korvo Mascot" data-mood={mood} onClick={() => blink(150)}>
      <svg viewBox="0 0 20 16" width="88" height="70" aria-hidden="true">
        <rect x="0" y="0" width="20" height="16" rx="3.2" fill={theme === 'light' ? '#111111' : '#ffffff'} />
      </svg>
      <svg ref={eyes} className="mascot-eyes" viewBox="0 0 20 16" width="88" height="70" aria-hidden="true">
        {[7.2, 12.8].map((x) => (
          <rect key={x} className="mascot-eye" x={x - 0.8} y={7.8 - height / 2} width="1.6" height={height} rx="0.8" fill="#D99EFF" />
        ))}
      </svg>
    </div>
  );
}
