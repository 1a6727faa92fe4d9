// The mascot's drop shadow, drawn once into an image. As a CSS filter it was blurred again on every
// frame the window repainted: on every frame of a pan in WebKit, and on every frame the eyes moved.
// The face is opaque, so the shadow of its rounded rectangle is the whole visible shadow.

import { drawShadowSprite, spriteRules, type ItemShadow } from '../../canvas/items/shadowSprites';

// A filter's drop shadow takes its length as the blur's standard deviation, twice what the same
// length means in a box shadow, so the blurs here are twice the filter's lengths (10 and 6 px).
// The face's rounded rectangle as shown: 20 × 16 units at 4.375 px a unit, corner radius 3.2 units.
const FACE = { selector: '.mascot', radius: 14, border: 0, width: 88, height: 70 };

export const MASCOT_SHADOWS: readonly ItemShadow[] = [
  { ...FACE, theme: 'dark', layers: [{ x: 0, y: 4, blur: 20, spread: 0, colour: 'rgba(0, 0, 0, 0.45)' }] },
  { ...FACE, theme: 'light', layers: [{ x: 0, y: 2, blur: 12, spread: 0, colour: 'rgba(0, 0, 0, 0.18)' }] },
];

const installed = new WeakSet<Document>();

/** Puts the shadow images under the mascot once per document; without a 2D canvas the filter stays. */
export function installMascotShadows(doc: Document = document): void {
  if (installed.has(doc) || !('adoptedStyleSheets' in doc) || typeof CSSStyleSheet === 'undefined') return;
  installed.add(doc);
  const canvas = doc.createElement('canvas');
  const rules: string[] = [];
  for (const shadow of MASCOT_SHADOWS) {
    if (!drawShadowSprite(shadow, canvas)) return;
    rules.push(spriteRules(shadow, canvas.toDataURL('image/png')));
  }
  const sheet = new CSSStyleSheet();
  sheet.replaceSync(`${rules.join('\n')}\n.mascot.mascot-dark,.mascot.mascot-light{filter:none}`);
  doc.adoptedStyleSheets = [...doc.adoptedStyleSheets, sheet];
}
