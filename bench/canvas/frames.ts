// Frame intervals of a benchmark page: `step` runs once per animation frame.

/** Frame intervals (ms) over `frames` animation frames, calling `step` once per frame. */
export function frameIntervals(frames: number, step: (frame: number) => void): Promise<number[]> {
  return new Promise((resolve) => {
    const intervals: number[] = [];
    let previous = 0;
    let frame = 0;
    const onFrame = (time: number) => {
      if (previous !== 0) intervals.push(time - previous);
      previous = time;
      if (frame === frames) return resolve(intervals);
      step(frame++);
      requestAnimationFrame(onFrame);
    };
    requestAnimationFrame(onFrame);
  });
}
