// The icons of the bars, the dock and the panels: the icon's drawing is a mask over a box filled
// with the text colour, so it follows hover, state and theme colours as an inline drawing would.
// An inline drawing per icon gives the browser a clip and a transform to track per icon; over a
// canvas that moves every frame, a few dozen of them cost more a frame than the canvas itself.

import type { IconNode } from 'lucide';
import './icon.css';

const escapes: Record<string, string> = { '&': '&amp;', '"': '&quot;', '<': '&lt;', '>': '&gt;' };
const escapeAttribute = (value: unknown) => String(value).replace(/[&"<>]/g, (character) => escapes[character]);

const maskUrls = new WeakMap<IconNode, string>();

/** The icon as an image for CSS: the drawing in black with the icon set's stroke, as a data URL. */
export function iconMaskUrl(icon: IconNode): string {
  let url = maskUrls.get(icon);
  if (url === undefined) {
    const shapes = icon
      .map(([tag, attributes]) => {
        const written = Object.entries(attributes).map(([name, value]) => `${name}="${escapeAttribute(value)}"`);
        return `<${tag} ${written.join(' ')}/>`;
      })
      .join('');
    const svg =
      '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke="#000" stroke-width="2" ' +
      `stroke-linecap="round" stroke-linejoin="round">${shapes}</svg>`;
    url = `url("data:image/svg+xml,${encodeURIComponent(svg)}")`;
    maskUrls.set(icon, url);
  }
  return url;
}

export interface IconProps {
  icon: IconNode;
  /** Width and height in px. */
  size: number;
  /** A fixed colour; the text colour by default. */
  color?: string;
}

export function Icon({ icon, size, color }: IconProps) {
  const mask = iconMaskUrl(icon);
  return <span className="korvo-icon" aria-hidden="true" style={{ width: size, height: size, color, maskImage: mask, WebkitMaskImage: mask }} />;
}
