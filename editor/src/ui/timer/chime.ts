// The two-tone chime at the end of a countdown. Without an audio service nothing plays.

const TONES = [
  { frequency: 587.33, start: 0 },
  { frequency: 880, start: 0.16 },
];

export function playChime(createContext: () => AudioContext | null = defaultContext): void {
  let audio: AudioContext | null;
  try {
    audio = createContext();
  } catch {
    return;
  }
  if (!audio) return;
  const now = audio.currentTime;
  for (const tone of TONES) {
    const oscillator = audio.createOscillator();
    const gain = audio.createGain();
    const start = now + tone.start;
    oscillator.type = 'sine';
    oscillator.frequency.setValueAtTime(tone.frequency, start);
    gain.gain.setValueAtTime(0.0001, start);
    gain.gain.exponentialRampToValueAtTime(0.11, start + 0.03);
    gain.gain.exponentialRampToValueAtTime(0.0001, start + 0.55);
    oscillator.connect(gain).connect(audio.destination);
    oscillator.start(start);
    oscillator.stop(start + 0.6);
  }
  const context = audio;
  setTimeout(() => void context.close().catch(() => undefined), 900);
}

function defaultContext(): AudioContext | null {
  const Context = window.AudioContext ?? (window as unknown as { webkitAudioContext?: typeof AudioContext }).webkitAudioContext;
  return Context ? new Context() : null;
}
