// Work that start-up need not wait for: it runs once the frame after the current one has been
// produced, so the window shows the editor first.

/** Runs `work` after the next frame; the returned function cancels it if it has not run yet. */
export function afterNextFrame(work: () => void): () => void {
  let timer = 0;
  const frame = requestAnimationFrame(() => {
    timer = window.setTimeout(work, 0);
  });
  return () => {
    cancelAnimationFrame(frame);
    window.clearTimeout(timer);
  };
}
