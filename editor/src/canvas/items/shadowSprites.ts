// The soft shadows under cards, notes, text items and frames. WebKit's software renderer blurs every
// box shadow afresh on each frame of a pan, which cost about a third of the frame on a busy window.
// Each shadow is therefore blurred once, into an image of the kind's usual size, and a pseudo-element
// stretches that image around the item in nine slices: corners as drawn, edges repeated from the middle.
// Items of the usual size or larger get the same shadow as `box-shadow` would draw; smaller ones a
// proportionally tighter one.

export interface ShadowLayer {
  x: number;
  y: number;
  blur: number;
  spread: number;
  colour: string;
}

export interface ItemShadow {
  /** What the rule applies to, under the theme's body selector. */
  selector: string;
  theme: 'dark' | 'light';
  radius: number;
  /** Border width of the item; its pseudo-element is placed from the padding box. */
  border: number;
  /** The size the image is drawn for. */
  width: number;
  height: number;
  layers: ShadowLayer[];
  /** An unblurred inner highlight, cheap to paint, kept as a plain `box-shadow`. */
  inset?: string;
}

const layer = (x: number, y: number, blur: number, spread: number, colour: string): ShadowLayer => ({ x, y, blur, spread, colour });

export const ITEM_SHADOWS: readonly ItemShadow[] = [
  {
    selector: '.node-card',
    theme: 'dark',
    radius: 20,
    border: 0,
    width: 200,
    height: 200,
    layers: [layer(0, 12, 28, 0, 'rgba(0, 0, 0, 0.45)')],
    inset: 'inset 0 1px 0 rgba(255, 255, 255, 0.24)',
  },
  {
    selector: '.node-card',
    theme: 'light',
    radius: 20,
    border: 0,
    width: 200,
    height: 200,
    layers: [layer(0, 10, 24, 0, 'rgba(0, 0, 0, 0.16)')],
    inset: 'inset 0 1px 0 rgba(255, 255, 255, 0.42)',
  },
  {
    selector: '.sticky-note',
    theme: 'dark',
    radius: 16,
    border: 1,
    width: 220,
    height: 220,
    layers: [layer(0, 18, 40, -8, 'rgba(0, 0, 0, 0.45)'), layer(0, 4, 12, 0, 'rgba(0, 0, 0, 0.25)')],
  },
  {
    selector: '.sticky-note',
    theme: 'light',
    radius: 16,
    border: 1,
    width: 220,
    height: 220,
    layers: [layer(0, 18, 40, -10, 'rgba(0, 0, 0, 0.22)'), layer(0, 3, 10, 0, 'rgba(0, 0, 0, 0.08)')],
  },
  {
    selector: '.text-item',
    theme: 'dark',
    radius: 12,
    border: 0,
    width: 240,
    height: 60,
    layers: [layer(0, 10, 28, -4, 'rgba(178, 137, 239, 0.55)'), layer(0, 4, 14, 0, 'rgba(0, 0, 0, 0.42)')],
  },
  {
    selector: '.text-item',
    theme: 'light',
    radius: 12,
    border: 0,
    width: 240,
    height: 60,
    layers: [layer(0, 10, 26, -4, 'rgba(178, 137, 239, 0.52)'), layer(0, 4, 12, 0, 'rgba(0, 0, 0, 0.16)')],
  },
  { selector: '.board-frame', theme: 'dark', radius: 24, border: 2, width: 560, height: 300, layers: [layer(0, 24, 60, -20, 'rgba(0, 0, 0, 0.45)')] },
  {
    selector: '.board-frame',
    theme: 'light',
    radius: 24,
    border: 2,
    width: 560,
    height: 300,
    layers: [layer(0, 24, 60, -24, 'rgba(0, 0, 0, 0.16)')],
  },
];

/** Image pixels per CSS pixel: one, unless the screen is dense (a scaled image costs more to paint). */
export const SPRITE_SCALE = typeof window === 'undefined' ? 1 : Math.min(2, Math.ceil(window.devicePixelRatio || 1));

export interface SpriteGeometry {
  /** How far, in CSS px, the image reaches outside the item's border box on every side. */
  outset: number;
  /** The box drawn into the image, in CSS px: the kind's usual size, or less where its edges stop changing. */
  boxWidth: number;
  boxHeight: number;
  /** The nine-slice lines, in CSS px from the image's edges, horizontally and vertically. */
  sliceX: number;
  sliceY: number;
}

/** A blur of radius b fades out within 1.5 b (three standard deviations). */
const reachOf = (l: ShadowLayer) => Math.ceil(1.5 * l.blur) + Math.max(Math.abs(l.x), Math.abs(l.y));

export function spriteGeometry(shadow: ItemShadow): SpriteGeometry {
  const outset = Math.max(0, ...shadow.layers.map((l) => reachOf(l) + l.spread));
  // Along an edge the shadow stops changing this far from a corner; a smaller box slices at its middle.
  const settled = shadow.radius + Math.max(...shadow.layers.map((l) => reachOf(l) + Math.abs(l.spread)));
  const boxWidth = Math.min(shadow.width, 2 * settled + 1);
  const boxHeight = Math.min(shadow.height, 2 * settled + 1);
  return { outset, boxWidth, boxHeight, sliceX: outset + Math.floor((boxWidth - 1) / 2), sliceY: outset + Math.floor((boxHeight - 1) / 2) };
}

/** Draws the shadow alone: the item's own box is cut out, as `box-shadow` never paints under it. */
export function drawShadowSprite(shadow: ItemShadow, canvas: HTMLCanvasElement): boolean {
  const { outset, boxWidth, boxHeight } = spriteGeometry(shadow);
  const imageWidth = boxWidth + 2 * outset;
  canvas.width = imageWidth * SPRITE_SCALE;
  canvas.height = (boxHeight + 2 * outset) * SPRITE_SCALE;
  const context = canvas.getContext('2d');
  if (!context) return false;
  context.scale(SPRITE_SCALE, SPRITE_SCALE);
  // Each shape is drawn one image width to the left, out of sight, and only its shadow is moved in.
  // Shadow offsets and blur are in canvas pixels, untouched by the scale. The first layer is on top,
  // as in `box-shadow`, so the layers are drawn last to first.
  for (const l of [...shadow.layers].reverse()) {
    context.shadowColor = l.colour;
    context.shadowBlur = l.blur * SPRITE_SCALE;
    context.shadowOffsetX = (l.x + imageWidth) * SPRITE_SCALE;
    context.shadowOffsetY = l.y * SPRITE_SCALE;
    context.fillStyle = '#000';
    context.beginPath();
    context.roundRect(
      outset - l.spread - imageWidth,
      outset - l.spread,
      boxWidth + 2 * l.spread,
      boxHeight + 2 * l.spread,
      Math.max(0, shadow.radius + l.spread),
    );
    context.fill();
  }
  context.shadowColor = 'transparent';
  context.globalCompositeOperation = 'destination-out';
  context.beginPath();
  context.roundRect(outset, outset, boxWidth, boxHeight, shadow.radius);
  context.fill();
  return true;
}

const scopeOf = (shadow: ItemShadow) => `:where(body${shadow.theme === 'light' ? '.theme-light' : ':not(.theme-light)'}) ${shadow.selector}`;

/** The rules that put one shadow image around its items; only the inset highlight stays a `box-shadow`. */
export function spriteRules(shadow: ItemShadow, imageUrl: string): string {
  const g = spriteGeometry(shadow);
  const target = scopeOf(shadow);
  return (
    `${target}{box-shadow:${shadow.inset ?? 'none'}}\n` +
    `${target}::before{content:"";position:absolute;z-index:-1;pointer-events:none;` +
    `inset:${-(g.outset + shadow.border)}px;border-style:solid;border-color:transparent;` +
    `border-width:${g.sliceY}px ${g.sliceX}px;` +
    `border-image:url("${imageUrl}") ${g.sliceY * SPRITE_SCALE} ${g.sliceX * SPRITE_SCALE} stretch}`
  );
}

/** The same shadow as a plain `box-shadow`, where no image can be drawn. */
export function boxShadowRule(shadow: ItemShadow): string {
  const layers = shadow.layers.map((l) => `${l.x}px ${l.y}px ${l.blur}px ${l.spread}px ${l.colour}`);
  if (shadow.inset) layers.push(shadow.inset);
  return `${scopeOf(shadow)}{box-shadow:${layers.join(', ')}}`;
}

const installed = new WeakSet<Document>();

const themeOf = (doc: Document): ItemShadow['theme'] => (doc.body.classList.contains('theme-light') ? 'light' : 'dark');

function installTheme(doc: Document, theme: ItemShadow['theme']): void {
  const canvas = doc.createElement('canvas');
  const rules = ITEM_SHADOWS.filter((shadow) => shadow.theme === theme).map((shadow) =>
    drawShadowSprite(shadow, canvas) ? spriteRules(shadow, canvas.toDataURL('image/png')) : boxShadowRule(shadow),
  );
  const sheet = new CSSStyleSheet();
  sheet.replaceSync(rules.join('\n'));
  doc.adoptedStyleSheets = [...doc.adoptedStyleSheets, sheet];
}

/**
 * Draws the shadow images of the page's theme and installs their rules, once per document; without a
 * 2D canvas the shadows stay plain. Drawing and encoding every image took a noticeable part of
 * start-up, so the other theme's are drawn when the page first switches to it, before that frame.
 */
export function installItemShadows(doc: Document = document): void {
  if (installed.has(doc) || !('adoptedStyleSheets' in doc) || typeof CSSStyleSheet === 'undefined') return;
  installed.add(doc);
  const first = themeOf(doc);
  installTheme(doc, first);
  const watcher = new MutationObserver(() => {
    if (themeOf(doc) === first) return;
    watcher.disconnect();
    installTheme(doc, themeOf(doc));
  });
  watcher.observe(doc.body, { attributes: true, attributeFilter: ['class'] });
}
