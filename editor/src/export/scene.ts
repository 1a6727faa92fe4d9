// The board as one scene description: background, connections under all items, then the items in
// z-order, each in its own rotated box. Built once per export from one reading of the store.

import { drawableConnections } from '../canvas/connectionVisibility';
import { anchorPoint, connectionCurve, fixedSide, type Anchor } from '../document/connectionGeometry';
import { kindOf } from '../document/itemKinds';
import { UI_FAMILY, type MeasureText, type SceneNode } from '../document/sceneNodes';
import { ACCENT_COLOR, type Connection, type Item, type Theme } from '../document/types';
import type { PixelSize } from './pictureBytes';
import { exportItemSize, pixelSize, type Region } from './region';

export interface Scene {
  region: Region;
  /** Pixels per canvas unit. */
  scale: number;
  width: number;
  height: number;
  /** The fill behind everything, or null for a transparent picture. */
  background: string | null;
  nodes: SceneNode[];
}

export interface SceneInput {
  items: readonly Item[];
  connections: readonly Connection[];
  theme: Theme;
  region: Region;
  scale: number;
  transparent: boolean;
}

export const THEME_BACKGROUND: Record<Theme, string> = { light: '#ffffff', dark: '#09090b' };

const LABEL_FONT = { weight: 500, size: 11, family: UI_FAMILY };

/** A filled triangle with its tip on the anchor, pointing into the item. */
function arrowhead(anchor: Anchor, color: string): SceneNode {
  const into = { top: [0, 1], bottom: [0, -1], left: [1, 0], right: [-1, 0] }[anchor.side];
  const [dx, dy] = into;
  const bx = anchor.x - dx * 9;
  const by = anchor.y - dy * 9;
  const d = `M ${anchor.x} ${anchor.y} L ${bx - dy * 5} ${by + dx * 5} L ${bx + dy * 5} ${by - dx * 5} Z`;
  return { type: 'path', d, scaleX: 1, scaleY: 1, fill: color, stroke: null, lineWidth: 0, strokeOpacity: 1, glow: null };
}

function connectionNodes(connection: Connection, from: Item, to: Item, theme: Theme, measure: MeasureText): SceneNode[] {
  const color = connection.color || ACCENT_COLOR;
  const a = anchorPoint(from, connection.fromSide, to);
  const b = anchorPoint(to, connection.toSide, from);
  const curve = connectionCurve(a, b);
  const nodes: SceneNode[] = [
    { type: 'path', d: curve.d, scaleX: 1, scaleY: 1, fill: null, stroke: color, lineWidth: 2.5, strokeOpacity: 1, glow: null },
    arrowhead({ ...b, side: fixedSide(b.side) }, color),
  ];
  const label = connection.label?.trim();
  if (label) {
    const width = measure(label, LABEL_FONT) + 16;
    const light = theme === 'light';
    nodes.push(
      {
        type: 'rect',
        x: curve.mid.x - width / 2,
        y: curve.mid.y - 10,
        w: width,
        h: 20,
        radius: 10,
        fill: light ? '#ffffff' : '#181824',
        stroke: color,
        lineWidth: 1,
      },
      {
        type: 'text',
        lines: [{ text: label, x: curve.mid.x, y: curve.mid.y + 4 }],
        font: LABEL_FONT,
        color: light ? '#18181b' : '#ffffff',
        anchor: 'middle',
      },
    );
  }
  return nodes;
}

function itemNode(item: Item, region: Region, theme: Theme, measure: MeasureText): SceneNode | null {
  const draw = kindOf(item).exportDrawing;
  if (!draw) return null;
  const { w, h } = exportItemSize(item);
  const children = draw(item, { theme, measure, w, h });
  if (children.length === 0) return null;
  const rotation = Number.isFinite(item.rotation) ? (item.rotation as number) : 0;
  return { type: 'group', x: item.x - region.x, y: item.y - region.y, rotation, cx: w / 2, cy: h / 2, children };
}

/** Anything that fails to draw is left out; the rest of the picture goes on. */
function safely<T>(build: () => T): T | null {
  try {
    return build();
  } catch (error) {
    console.warn('Export skipped an element that could not be drawn:', error);
    return null;
  }
}

export function buildScene(input: SceneInput, measure: MeasureText): Scene {
  const { items, connections, theme, region, scale } = input;
  const visible = items.filter((item) => !item.hidden);
  const byId = new Map(visible.map((item) => [item.id, item]));
  const nodes: SceneNode[] = [];
  for (const connection of drawableConnections(visible, connections)) {
    const from = byId.get(connection.fromId)!;
    const to = byId.get(connection.toId)!;
    const drawn = safely(() => connectionNodes(connection, from, to, theme, measure));
    // Connections are in world units; one group moves them to the region's origin.
    if (drawn) nodes.push({ type: 'group', x: -region.x, y: -region.y, rotation: 0, cx: 0, cy: 0, children: drawn });
  }
  for (const item of visible) {
    const node = safely(() => itemNode(item, region, theme, measure));
    if (node) nodes.push(node);
  }
  return {
    region,
    scale,
    ...pixelSize(region, scale),
    background: input.transparent ? null : THEME_BACKGROUND[theme],
    nodes,
  };
}

/** The largest size in pixels each picture source is drawn at, in a scene of that scale. */
export function scenePictureSizes(nodes: readonly SceneNode[], scale: number, into = new Map<string, PixelSize>()): Map<string, PixelSize> {
  for (const node of nodes) {
    if (node.type === 'image') {
      const drawn = into.get(node.src);
      const width = Math.max(1, Math.ceil(node.w * scale), drawn?.width ?? 0);
      const height = Math.max(1, Math.ceil(node.h * scale), drawn?.height ?? 0);
      into.set(node.src, { width, height });
    } else if (node.type === 'group') scenePictureSizes(node.children, scale, into);
  }
  return into;
}
