// Small line icons drawn for the canvas items.

const common = { fill: 'none', stroke: 'currentColor', strokeLinecap: 'round', strokeLinejoin: 'round' } as const;

export function CrossIcon({ size = 12 }: { size?: number }) {
  return (
    <svg width={size} height={size} viewBox="0 0 12 12" aria-hidden="true" {...common} strokeWidth={1.8}>
      <path d="M2.5 2.5l7 7M9.5 2.5l-7 7" />
    </svg>
  );
}

export function PlusIcon({ size = 12 }: { size?: number }) {
  return (
    <svg width={size} height={size} viewBox="0 0 12 12" aria-hidden="true" {...common} strokeWidth={1.8}>
      <path d="M6 2v8M2 6h8" />
    </svg>
  );
}

/** A frame: a rectangle with corner ticks reaching past it. */
export function FrameIcon({ size = 14 }: { size?: number }) {
  return (
    <svg width={size} height={size} viewBox="0 0 14 14" aria-hidden="true" {...common} strokeWidth={1.4}>
      <rect x="3" y="3" width="8" height="8" rx="1.5" />
      <path d="M1 3h1.2M1 11h1.2M11.8 3H13M11.8 11H13M3 1v1.2M11 1v1.2M3 11.8V13M11 11.8V13" />
    </svg>
  );
}
