// Remote image addresses are fetched by the native core (which checks where they lead) and come
// back as data URLs; without the native core, or when it refuses, the address itself is kept.

export interface RemoteFetchDeps {
  isNative: () => boolean;
  invoke: <T>(command: string, args?: Record<string, unknown>) => Promise<T>;
}

export async function fetchRemoteImage(url: string, deps: RemoteFetchDeps): Promise<string> {
  if (!deps.isNative()) return url;
  try {
    const dataUrl = await deps.invoke<string>('fetch_remote_image', { url });
    return typeof dataUrl === 'string' && dataUrl.startsWith('data:') ? dataUrl : url;
  } catch (error) {
    console.warn('Native image fetch failed, falling back to original URL:', error);
    return url;
  }
}
