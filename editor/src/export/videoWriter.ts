// A short video of the still picture: 1.5 s at 30 frames a second, 8 Mbit/s, as VP9 in a WebM
// file, encoded frame by frame with the webview's video encoder API (WebKitGTK's media recorder
// offers no WebM at all). Webviews without that API record the picture with their media recorder.

const FRAME_RATE = 30;
const DURATION_MS = 1500;
const BITS_PER_SECOND = 8_000_000;

export const VIDEO_UNSUPPORTED = 'Video recording is not supported in this environment. Please export as GIF or PNG.';
export const VIDEO_FORMAT_UNSUPPORTED = 'Video recording format not supported in this browser. Please export as GIF or PNG.';

const RECORDER_TYPES = [
  { mimeType: 'video/webm;codecs=vp9', extension: 'webm' },
  { mimeType: 'video/webm', extension: 'webm' },
  { mimeType: 'video/mp4;codecs=avc1', extension: 'mp4' },
  { mimeType: 'video/mp4', extension: 'mp4' },
] as const;

const VP9 = 'vp09.00.10.08';

export interface Video {
  blob: Blob;
  extension: string;
}

type RecorderType = (typeof RECORDER_TYPES)[number];

/** The first recorder format the webview supports; the first one when it cannot tell; null when it offers none. */
function recorderType(): RecorderType | null {
  if (typeof MediaRecorder.isTypeSupported !== 'function') return RECORDER_TYPES[1];
  return RECORDER_TYPES.find((type) => MediaRecorder.isTypeSupported(type.mimeType)) ?? null;
}

function canCapture(canvas: HTMLCanvasElement): boolean {
  return typeof MediaRecorder !== 'undefined' && typeof canvas.captureStream === 'function';
}

/**
 * WebKitGTK starts its media framework only when a media element first asks about a type, and its
 * video encoder relies on that having happened: used first, it takes the whole page down.
 */
function startMediaFramework(): void {
  document.createElement('video').canPlayType('video/webm; codecs="vp9"');
}

async function canEncodeVp9(width: number, height: number): Promise<boolean> {
  if (typeof VideoEncoder === 'undefined' || typeof VideoFrame === 'undefined') return false;
  startMediaFramework();
  try {
    const support = await VideoEncoder.isConfigSupported({ codec: VP9, width, height, bitrate: BITS_PER_SECOND, framerate: FRAME_RATE });
    return support.supported === true;
  } catch {
    return false;
  }
}

function record(canvas: HTMLCanvasElement, still: CanvasImageSource, type: RecorderType): Promise<Video> {
  return new Promise((resolve, reject) => {
    const ctx = canvas.getContext('2d');
    const stream = canvas.captureStream(FRAME_RATE);
    const recorder = new MediaRecorder(stream, { mimeType: type.mimeType, videoBitsPerSecond: BITS_PER_SECOND });
    const chunks: Blob[] = [];
    let frame = 0;
    const redraw = () => {
      ctx?.drawImage(still, 0, 0);
      frame = requestAnimationFrame(redraw);
    };
    recorder.ondataavailable = (event) => {
      if (event.data.size > 0) chunks.push(event.data);
    };
    recorder.onerror = () => {
      cancelAnimationFrame(frame);
      reject(new Error('Video recording failed'));
    };
    recorder.onstop = () => {
      cancelAnimationFrame(frame);
      for (const track of stream.getTracks()) track.stop();
      resolve({ blob: new Blob(chunks, { type: type.mimeType }), extension: type.extension });
    };
    redraw();
    // Regular slices: some recorders hand over nothing but the header when asked only at the end.
    recorder.start(250);
    setTimeout(() => recorder.stop(), DURATION_MS);
  });
}

async function encodeVp9(canvas: HTMLCanvasElement): Promise<Video> {
  const { Muxer, ArrayBufferTarget } = await import('webm-muxer');
  const { width, height } = canvas;
  const muxer = new Muxer({ target: new ArrayBufferTarget(), video: { codec: 'V_VP9', width, height, frameRate: FRAME_RATE } });
  let failure: unknown = null;
  const encoder = new VideoEncoder({
    output: (chunk, meta) => muxer.addVideoChunk(chunk, meta),
    error: (error) => {
      failure = error;
    },
  });
  encoder.configure({ codec: VP9, width, height, bitrate: BITS_PER_SECOND, framerate: FRAME_RATE });
  const frameCount = Math.round((DURATION_MS / 1000) * FRAME_RATE);
  const frameDuration = 1_000_000 / FRAME_RATE;
  for (let i = 0; i < frameCount; i++) {
    const frame = new VideoFrame(canvas, { timestamp: Math.round(i * frameDuration), duration: Math.round(frameDuration) });
    encoder.encode(frame, { keyFrame: i % FRAME_RATE === 0 });
    frame.close();
  }
  await encoder.flush();
  encoder.close();
  if (failure) throw failure;
  muxer.finalize();
  return { blob: new Blob([muxer.target.buffer], { type: 'video/webm' }), extension: 'webm' };
}

/** Records `still` (a decoded picture of the board) into a video of its size. */
export async function recordVideo(still: HTMLImageElement | HTMLCanvasElement): Promise<Video> {
  const canvas = document.createElement('canvas');
  canvas.width = (still instanceof HTMLImageElement ? still.naturalWidth : still.width) || 800;
  canvas.height = (still instanceof HTMLImageElement ? still.naturalHeight : still.height) || 600;
  const ctx = canvas.getContext('2d');
  if (!ctx) throw new Error('Could not create canvas 2D context');
  ctx.drawImage(still, 0, 0);
  // The video encoder gets every frame and is waited for; a recorder captures in real time and,
  // on a busy machine, can stop before its encoder has delivered a single frame.
  if (await canEncodeVp9(canvas.width, canvas.height)) return encodeVp9(canvas);
  if (!canCapture(canvas)) throw new Error(VIDEO_UNSUPPORTED);
  const type = recorderType();
  if (!type) throw new Error(VIDEO_FORMAT_UNSUPPORTED);
  return record(canvas, still, type);
}
