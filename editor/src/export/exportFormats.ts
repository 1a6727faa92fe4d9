// The formats the Export dialog offers and what each writes.

export type ExportFormat = 'png' | 'jpeg' | 'webp' | 'svg' | 'gif' | 'webm';

export interface StillFormat {
  mediaType: string;
  extension: string;
  quality?: number;
  /** Whether "Transparent background" applies. */
  mayBeTransparent: boolean;
}

export const STILL_FORMATS = {
  png: { mediaType: 'image/png', extension: 'png', mayBeTransparent: true },
  jpeg: { mediaType: 'image/jpeg', extension: 'jpg', quality: 0.92, mayBeTransparent: false },
  webp: { mediaType: 'image/webp', extension: 'webp', quality: 0.92, mayBeTransparent: true },
} as const satisfies Record<string, StillFormat>;

export const FORMAT_GROUPS: { title: string; formats: ExportFormat[] }[] = [
  { title: 'Image Formats', formats: ['png', 'jpeg', 'webp', 'svg'] },
  { title: 'Animated / Video', formats: ['gif', 'webm'] },
];

export function isStillFormat(format: ExportFormat): format is keyof typeof STILL_FORMATS {
  return format in STILL_FORMATS;
}
