// Draws a scene onto a 2D raster at the scene's scale.

import { cssFont, type SceneNode } from '../document/sceneNodes';
import type { Scene } from './scene';

/** Decoded pictures by source; a source missing here was skipped and is not drawn. */
export type SceneImages = ReadonlyMap<string, CanvasImageSource>;

function roundedRect(ctx: CanvasRenderingContext2D, x: number, y: number, w: number, h: number, radius: number): void {
  const r = Math.max(0, Math.min(radius, w / 2, h / 2));
  ctx.beginPath();
  ctx.moveTo(x + r, y);
  ctx.arcTo(x + w, y, x + w, y + h, r);
  ctx.arcTo(x + w, y + h, x, y + h, r);
  ctx.arcTo(x, y + h, x, y, r);
  ctx.arcTo(x, y, x + w, y, r);
  ctx.closePath();
}

function drawNode(ctx: CanvasRenderingContext2D, node: SceneNode, images: SceneImages, scale: number): void {
  switch (node.type) {
    case 'group':
      ctx.save();
      ctx.translate(node.x, node.y);
      if (node.rotation) {
        ctx.translate(node.cx, node.cy);
        ctx.rotate((node.rotation * Math.PI) / 180);
        ctx.translate(-node.cx, -node.cy);
      }
      for (const child of node.children) drawNode(ctx, child, images, scale);
      ctx.restore();
      return;
    case 'rect':
      roundedRect(ctx, node.x, node.y, node.w, node.h, node.radius);
      if (node.fill) {
        ctx.fillStyle = node.fill;
        ctx.fill();
      }
      if (node.stroke) {
        ctx.strokeStyle = node.stroke;
        ctx.lineWidth = node.lineWidth;
        ctx.stroke();
      }
      return;
    case 'path': {
      const path = new Path2D(node.d);
      ctx.save();
      ctx.scale(node.scaleX, node.scaleY);
      if (node.glow) {
        ctx.shadowColor = node.glow;
        // Shadow blur is measured in output pixels, whatever the transform.
        ctx.shadowBlur = 8 * scale;
      }
      if (node.fill) {
        ctx.fillStyle = node.fill;
        ctx.fill(path);
      }
      if (node.stroke) {
        ctx.globalAlpha = node.strokeOpacity;
        ctx.strokeStyle = node.stroke;
        ctx.lineWidth = node.lineWidth;
        ctx.lineCap = 'round';
        ctx.lineJoin = 'round';
        ctx.stroke(path);
      }
      ctx.restore();
      return;
    }
    case 'text':
      ctx.font = cssFont(node.font);
      ctx.fillStyle = node.color;
      ctx.textAlign = node.anchor === 'middle' ? 'center' : 'left';
      ctx.textBaseline = 'alphabetic';
      for (const line of node.lines) ctx.fillText(line.text, line.x, line.y);
      return;
    case 'line':
      ctx.beginPath();
      ctx.moveTo(node.x1, node.y1);
      ctx.lineTo(node.x2, node.y2);
      ctx.strokeStyle = node.color;
      ctx.lineWidth = node.width;
      ctx.lineCap = 'butt';
      ctx.stroke();
      return;
    case 'image': {
      const picture = images.get(node.src);
      if (picture) ctx.drawImage(picture, node.x, node.y, node.w, node.h);
      return;
    }
  }
}

export function drawScene(ctx: CanvasRenderingContext2D, scene: Scene, images: SceneImages): void {
  ctx.setTransform(scene.scale, 0, 0, scene.scale, 0, 0);
  ctx.imageSmoothingEnabled = true;
  ctx.imageSmoothingQuality = 'high';
  if (scene.background) {
    ctx.fillStyle = scene.background;
    ctx.fillRect(0, 0, scene.region.width, scene.region.height);
  }
  for (const node of scene.nodes) {
    try {
      drawNode(ctx, node, images, scene.scale);
    } catch (error) {
      console.warn('Export skipped an element that could not be drawn:', error);
    }
  }
  ctx.setTransform(1, 0, 0, 1, 0, 0);
}
