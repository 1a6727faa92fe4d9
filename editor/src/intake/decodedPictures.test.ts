import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { keepDecodedPicture, takeDecodedPicture } from './decodedPictures';
import { measureImage } from './downscale';

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

function bitmap(width: number, height: number) {
  return { width, height, close: vi.fn() } as unknown as ImageBitmap & { close: ReturnType<typeof vi.fn> };
}

describe('pictures kept from the intake worker', () => {
  it('give a picture its size without decoding it, and are handed over once', async () => {
    const picture = bitmap(2560, 1707);
    keepDecodedPicture('data:image/jpeg;base64,AAAA', picture);
    // The data URL holds no decodable picture: the size can only come from the kept pixels.
    expect(await measureImage('data:image/jpeg;base64,AAAA')).toEqual({ w: 2560, h: 1707 });
    expect(takeDecodedPicture('data:image/jpeg;base64,AAAA')).toBe(picture);
    expect(takeDecodedPicture('data:image/jpeg;base64,AAAA')).toBeUndefined();
    vi.runAllTimers();
    expect(picture.close).not.toHaveBeenCalled();
  });

  it('let a picture no element took go after a while', () => {
    const picture = bitmap(100, 100);
    keepDecodedPicture('data:image/jpeg;base64,BBBB', picture);
    vi.advanceTimersByTime(9_999);
    expect(picture.close).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(picture.close).toHaveBeenCalledOnce();
    expect(takeDecodedPicture('data:image/jpeg;base64,BBBB')).toBeUndefined();
  });
});
