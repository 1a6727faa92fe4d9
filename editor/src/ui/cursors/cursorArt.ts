// Korvo's own cursors: small drawings in three colours, turned into style variables once at start.
// Each variable holds the picture, its hotspot and the system cursor used where pictures fail.

const FILL = '#d99eff';
const LIGHT = '#f5e2ff';
const OUTLINE = '#150d3b';

interface CursorArt {
  size: number;
  hotspot: [number, number];
  fallback: string;
  /** SVG body in a size × size frame. */
  body: string;
}

const stroke = `stroke="${OUTLINE}" stroke-width="1.5" stroke-linejoin="round" stroke-linecap="round"`;

const hand = (closed: boolean) =>
  closed
    ? `<path d="M8 12.5c0-1.4 2.6-1.6 2.6 0v-1.2c0-1.5 2.7-1.5 2.7 0v.4c0-1.5 2.7-1.5 2.7 0v.6c0-1.4 2.6-1.3 2.6.2v5.2c0 3.4-2.2 5.8-5.6 5.8h-.7c-2.4 0-3.7-1.1-5-3.2l-1.6-2.7c-.8-1.3.9-2.6 2-1.4l.9 1Z" fill="${FILL}" ${stroke}/>`
    : `<path d="M8.6 15.2V7.6c0-1.6 2.6-1.6 2.6 0v5.6-7.4c0-1.6 2.7-1.6 2.7 0v7.4-6.5c0-1.6 2.7-1.6 2.7 0v6.7-4.6c0-1.6 2.6-1.6 2.6 0v8.6c0 4-2.4 6.6-6 6.6h-.6c-2.5 0-3.9-1.1-5.3-3.3l-2.4-3.9c-.9-1.4.9-2.8 2.1-1.5Z" fill="${FILL}" ${stroke}/>`;

const penBody = (tip: string, barrel: string) =>
  // Turned so the tip points down-left, then moved so the tip sits on the (3, 25) hotspot.
  `<g transform="translate(-2.5 2.5) rotate(45 14 14)"><rect x="10.5" y="1.5" width="7" height="17" rx="2" fill="${barrel}" ${stroke}/>${tip}</g>`;

const crosshair = (extra: string) =>
  `<path d="M13 3v7M13 16v7M3 13h7M16 13h7" stroke="${LIGHT}" stroke-width="4" stroke-linecap="round"/>` +
  `<path d="M13 3v7M13 16v7M3 13h7M16 13h7" stroke="${OUTLINE}" stroke-width="1.6" stroke-linecap="round"/>${extra}`;

const rotateArrow = `<path d="M6 13a6 6 0 1 1 6 6" fill="none" stroke="${LIGHT}" stroke-width="4.5" stroke-linecap="round"/>
<path d="M6 13a6 6 0 1 1 6 6" fill="none" stroke="${OUTLINE}" stroke-width="1.8" stroke-linecap="round"/>
<path d="M2.8 11.5h6.4L6 16Z" fill="${FILL}" ${stroke}/>`;

const doubleArrow = `<path d="M12 3l4 4.5h-2.5v9H16L12 21l-4-4.5h2.5v-9H8Z" fill="${FILL}" ${stroke}/>`;

export const CURSORS: Record<string, CursorArt> = {
  grab: { size: 28, hotspot: [14, 14], fallback: 'grab', body: hand(false) },
  grabbing: { size: 28, hotspot: [14, 14], fallback: 'grabbing', body: hand(true) },
  eraser: {
    size: 28,
    hotspot: [5, 23],
    fallback: 'cell',
    body: `<g transform="rotate(-45 12 16)"><rect x="4" y="11" width="18" height="10" rx="2.5" fill="${FILL}" ${stroke}/><path d="M10 11v10" ${stroke}/><rect x="4" y="11" width="6" height="10" rx="2.5" fill="${LIGHT}" ${stroke}/></g>`,
  },
  pen: { size: 28, hotspot: [3, 25], fallback: 'crosshair', body: penBody(`<path d="M10.5 18.5h7L14 26Z" fill="${LIGHT}" ${stroke}/>`, FILL) },
  marker: {
    size: 28,
    hotspot: [3, 25],
    fallback: 'crosshair',
    body: penBody(`<path d="M11 18.5h6v4l-2 3h-2l-2-3Z" fill="${LIGHT}" ${stroke}/>`, FILL),
  },
  highlighter: {
    size: 28,
    hotspot: [3, 24],
    fallback: 'crosshair',
    body: penBody(`<path d="M10.5 18.5h7l-1 5h-5Z" fill="${FILL}" ${stroke}/>`, LIGHT),
  },
  fountain: {
    size: 28,
    hotspot: [3, 25],
    fallback: 'crosshair',
    body: penBody(
      `<path d="M10.5 18.5h7c0 3-1.8 5-3.5 7.5-1.7-2.5-3.5-4.5-3.5-7.5Z" fill="${LIGHT}" ${stroke}/><path d="M14 20v4" ${stroke}/>`,
      FILL,
    ),
  },
  shape: {
    size: 26,
    hotspot: [13, 13],
    fallback: 'crosshair',
    body: crosshair(`<rect x="16.5" y="16.5" width="7" height="7" rx="1" fill="${FILL}" ${stroke}/>`),
  },
  text: {
    size: 26,
    hotspot: [13, 13],
    fallback: 'text',
    body: `<path d="M9 4.5c2 0 4 .8 4 2.5v12c0 1.7-2 2.5-4 2.5M17 4.5c-2 0-4 .8-4 2.5v12c0 1.7 2 2.5 4 2.5M10.5 13h5" fill="none" stroke="${LIGHT}" stroke-width="4" stroke-linecap="round"/>
<path d="M9 4.5c2 0 4 .8 4 2.5v12c0 1.7-2 2.5-4 2.5M17 4.5c-2 0-4 .8-4 2.5v12c0 1.7 2 2.5 4 2.5M10.5 13h5" fill="none" stroke="${OUTLINE}" stroke-width="1.6" stroke-linecap="round"/>`,
  },
  connect: { size: 26, hotspot: [13, 13], fallback: 'crosshair', body: crosshair(`<circle cx="13" cy="13" r="3" fill="${FILL}" ${stroke}/>`) },
  'rotate-0': { size: 24, hotspot: [12, 12], fallback: 'grab', body: rotateArrow },
  'rotate-90': { size: 24, hotspot: [12, 12], fallback: 'grab', body: `<g transform="rotate(90 12 12)">${rotateArrow}</g>` },
  'rotate-180': { size: 24, hotspot: [12, 12], fallback: 'grab', body: `<g transform="rotate(180 12 12)">${rotateArrow}</g>` },
  'rotate-270': { size: 24, hotspot: [12, 12], fallback: 'grab', body: `<g transform="rotate(270 12 12)">${rotateArrow}</g>` },
  'resize-nwse': { size: 24, hotspot: [12, 12], fallback: 'nwse-resize', body: `<g transform="rotate(-45 12 12)">${doubleArrow}</g>` },
  'resize-nesw': { size: 24, hotspot: [12, 12], fallback: 'nesw-resize', body: `<g transform="rotate(45 12 12)">${doubleArrow}</g>` },
};

/** The value of one cursor's style variable. */
export function cursorValue(art: CursorArt): string {
  const svg = `<svg xmlns="http://www.w3.org/2000/svg" width="${art.size}" height="${art.size}" viewBox="0 0 ${art.size} ${art.size}">${art.body}</svg>`;
  return `url("data:image/svg+xml,${encodeURIComponent(svg)}") ${art.hotspot[0]} ${art.hotspot[1]}, ${art.fallback}`;
}

/** Publishes every cursor as `--korvo-cursor-<name>` on the root element. */
export function installCursors(root: HTMLElement = document.documentElement): void {
  for (const [name, art] of Object.entries(CURSORS)) root.style.setProperty(`--korvo-cursor-${name}`, cursorValue(art));
}
