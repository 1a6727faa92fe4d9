// What the agent executor and the clip handler need from the editor around them.

import type { EditorStore } from '../store/types';
import type { DefaultPlacement, WindowSize } from './placement';

export interface ImageSize {
  w: number;
  h: number;
}

/** The image intake steps agents and clips use; each resolves, never rejects. */
export interface AgentImages {
  /** A remote address fetched through the native core as a data URL, else the address itself. */
  fetchRemote(url: string): Promise<string>;
  /** The image re-encoded within the size limit, or the source when it is kept. */
  downscale(src: string): Promise<string>;
  /** Natural size (each at least 40), or 320 by 220 when the image cannot be loaded. */
  naturalSize(src: string): Promise<ImageSize>;
}

export interface AgentEnv {
  store: { getState(): EditorStore; holdNotifications<R>(work: () => R): R };
  placement: DefaultPlacement;
  images: AgentImages;
  windowSize(): WindowSize;
  now(): number;
  /** A short message for the user (a toast). */
  notify(message: string): void;
  /** Runs an entry of the editor's action table, as the user's key or menu would. */
  runAction(id: string): void;
}
