// One-frame GIF files: a palette of at most 256 colours, looping forever, 10 hundredths a frame.
// The encoder is loaded on first use as a module of its own.

export async function encodeGif(canvas: HTMLCanvasElement): Promise<Blob> {
  const ctx = canvas.getContext('2d');
  if (!ctx) throw new Error('no ctx');
  const { width, height } = canvas;
  const { data } = ctx.getImageData(0, 0, width, height);
  const { GIFEncoder, quantize, applyPalette } = await import('gifenc');
  const palette = quantize(data, 256);
  const index = applyPalette(data, palette);
  const gif = GIFEncoder();
  gif.writeFrame(index, width, height, { palette, delay: 100, repeat: 0, transparent: false });
  gif.finish();
  return new Blob([gif.bytes()], { type: 'image/gif' });
}
