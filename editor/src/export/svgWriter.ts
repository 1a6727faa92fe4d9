// Writes a scene as an SVG document: vector elements in z-order, text as text, pictures as
// embedded data URLs. Every text and attribute value from the board is escaped, so markup in a
// board's text stays text.

import type { SceneNode } from '../document/sceneNodes';
import type { Scene } from './scene';

const XML_ESCAPES: Record<string, string> = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' };

/** Also drops characters XML 1.0 does not allow, which would make the whole file unreadable. */
// Characters XML 1.0 does not allow at all, not even escaped.
// eslint-disable-next-line no-control-regex -- matching control characters is the point
const NOT_XML = /[\u0000-\u0008\u000b\u000c\u000e-\u001f\ufffe\uffff]/g;

export function escapeXml(value: string): string {
  return value.replace(NOT_XML, '').replace(/[&<>"']/g, (c) => XML_ESCAPES[c]);
}

const n = (value: number) => String(Math.round(value * 1000) / 1000);
const attr = (name: string, value: string | number) => ` ${name}="${typeof value === 'number' ? n(value) : escapeXml(value)}"`;

/** Data URLs of the pictures that may be embedded, by scene source. */
export type EmbeddedImages = ReadonlyMap<string, string>;

interface Writer {
  out: string[];
  images: EmbeddedImages;
  glows: Map<string, string>;
}

function glowFilter(writer: Writer, color: string): string {
  let id = writer.glows.get(color);
  if (!id) {
    id = `glow${writer.glows.size + 1}`;
    writer.glows.set(color, id);
  }
  return id;
}

function writeNode(writer: Writer, node: SceneNode): void {
  const { out } = writer;
  switch (node.type) {
    case 'group': {
      const rotate = node.rotation ? ` rotate(${n(node.rotation)} ${n(node.cx)} ${n(node.cy)})` : '';
      out.push(`<g transform="translate(${n(node.x)} ${n(node.y)})${rotate}">`);
      for (const child of node.children) writeNode(writer, child);
      out.push('</g>');
      return;
    }
    case 'rect': {
      const radius = Math.max(0, Math.min(node.radius, node.w / 2, node.h / 2));
      out.push(
        `<rect${attr('x', node.x)}${attr('y', node.y)}${attr('width', node.w)}${attr('height', node.h)}${attr('rx', radius)}` +
          `${attr('fill', node.fill ?? 'none')}${node.stroke ? attr('stroke', node.stroke) + attr('stroke-width', node.lineWidth) : ''}/>`,
      );
      return;
    }
    case 'path': {
      const scale = node.scaleX !== 1 || node.scaleY !== 1 ? ` transform="scale(${n(node.scaleX)} ${n(node.scaleY)})"` : '';
      const stroke = node.stroke
        ? `${attr('stroke', node.stroke)}${attr('stroke-width', node.lineWidth)}${node.strokeOpacity !== 1 ? attr('stroke-opacity', node.strokeOpacity) : ''} stroke-linecap="round" stroke-linejoin="round"`
        : '';
      const glow = node.glow ? ` filter="url(#${glowFilter(writer, node.glow)})"` : '';
      out.push(`<path${attr('d', node.d)}${scale}${attr('fill', node.fill ?? 'none')}${stroke}${glow}/>`);
      return;
    }
    case 'text': {
      const anchor = node.anchor === 'middle' ? ' text-anchor="middle"' : '';
      // One line of markup: with preserved spaces, a line break between the spans would be text.
      const spans = node.lines.map((line) => `<tspan${attr('x', line.x)}${attr('y', line.y)}>${escapeXml(line.text)}</tspan>`);
      out.push(
        `<text${attr('font-family', node.font.family)}${attr('font-size', node.font.size)}${attr('font-weight', node.font.weight)}${attr('fill', node.color)}${anchor} xml:space="preserve">${spans.join('')}</text>`,
      );
      return;
    }
    case 'line':
      out.push(
        `<line${attr('x1', node.x1)}${attr('y1', node.y1)}${attr('x2', node.x2)}${attr('y2', node.y2)}${attr('stroke', node.color)}${attr('stroke-width', node.width)}/>`,
      );
      return;
    case 'image': {
      const href = writer.images.get(node.src);
      if (href) {
        out.push(
          `<image${attr('x', node.x)}${attr('y', node.y)}${attr('width', node.w)}${attr('height', node.h)} preserveAspectRatio="none"${attr('xlink:href', href)}/>`,
        );
      }
      return;
    }
  }
}

export function writeSvg(scene: Scene, images: EmbeddedImages): string {
  const writer: Writer = { out: [], images, glows: new Map() };
  const { width, height } = scene.region;
  if (scene.background) writer.out.push(`<rect width="${n(width)}" height="${n(height)}"${attr('fill', scene.background)}/>`);
  for (const node of scene.nodes) writeNode(writer, node);
  const filters = [...writer.glows].map(
    ([color, id]) =>
      `<filter id="${id}" x="-50%" y="-50%" width="200%" height="200%"><feDropShadow dx="0" dy="0" stdDeviation="4"${attr('flood-color', color)}/></filter>`,
  );
  return [
    '<?xml version="1.0" encoding="UTF-8"?>',
    `<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="${scene.width}" height="${scene.height}" viewBox="0 0 ${n(width)} ${n(height)}">`,
    filters.length > 0 ? `<defs>${filters.join('')}</defs>` : '',
    ...writer.out,
    '</svg>',
    '',
  ].join('\n');
}
