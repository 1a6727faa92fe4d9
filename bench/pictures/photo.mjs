// A photo-like picture for the picture benchmarks: gradients and noise, so encoders and decoders
// get real work. Used as a module by the benchmark page and as script text in the desktop app.
export async function photo(width, height, seed, type, quality) {
  const canvas = new OffscreenCanvas(width, height);
  const ctx = canvas.getContext('2d');
  const gradient = ctx.createLinearGradient(0, 0, width, height);
  gradient.addColorStop(0, `hsl(${(seed * 47) % 360} 70% 55%)`);
  gradient.addColorStop(1, `hsl(${(seed * 47 + 160) % 360} 60% 35%)`);
  ctx.fillStyle = gradient;
  ctx.fillRect(0, 0, width, height);
  const tile = ctx.createImageData(256, 256);
  for (let i = 0; i < tile.data.length; i += 4) {
    const v = (Math.sin(i * 12.9898 + seed) * 43758.5453) % 1;
    tile.data[i] = tile.data[i + 1] = tile.data[i + 2] = 128 + v * 60;
    tile.data[i + 3] = 40;
  }
  const noise = new OffscreenCanvas(256, 256);
  noise.getContext('2d').putImageData(tile, 0, 0);
  ctx.fillStyle = ctx.createPattern(noise, 'repeat');
  ctx.fillRect(0, 0, width, height);
  return canvas.convertToBlob({ type, quality });
}

/** Frame intervals (ms) from now until `done()` resolves and `afterMs` more have passed. */
export function framesDuring(done, afterMs) {
  return new Promise((resolve) => {
    const frames = [];
    let last = performance.now();
    let endAt = Infinity;
    const tick = (now) => {
      frames.push(now - last);
      last = now;
      if (now < endAt) requestAnimationFrame(tick);
      else resolve(frames);
    };
    requestAnimationFrame(tick);
    done().finally(() => (endAt = performance.now() + afterMs));
  });
}
