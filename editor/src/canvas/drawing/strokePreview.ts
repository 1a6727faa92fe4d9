// The live picture of a freehand stroke while it is drawn. Each sample adds only its own piece to
// a bitmap (the pieces are final once the next sample is known), and only the short tail to the
// pointer is redrawn every frame, so a long stroke costs no more per sample than a short one. The
// pieces are drawn opaque and the layer carries the pen's opacity, so overlaps do not darken.

import type { Point } from '../../document/types';
import { ribbonEdges, type Pen, type Sample } from './pens';

const OUTLINE_WIDTH = 0.75;

function sized(canvas: HTMLCanvasElement): CanvasRenderingContext2D {
  const ratio = window.devicePixelRatio || 1;
  canvas.width = Math.round(window.innerWidth * ratio);
  canvas.height = Math.round(window.innerHeight * ratio);
  const context = canvas.getContext('2d')!;
  context.setTransform(ratio, 0, 0, ratio, 0, 0);
  return context;
}

const mid = (a: Point, b: Point): Point => ({ x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 });

export class StrokePreview {
  private readonly done: CanvasRenderingContext2D;
  private readonly tail: CanvasRenderingContext2D;
  private drawn = 0;

  constructor(
    doneCanvas: HTMLCanvasElement,
    tailCanvas: HTMLCanvasElement,
    private readonly pen: Pen,
    private readonly lineWidth: number,
    colour: string,
  ) {
    this.done = sized(doneCanvas);
    this.tail = sized(tailCanvas);
    for (const context of [this.done, this.tail]) {
      context.strokeStyle = colour;
      context.fillStyle = colour;
      context.lineCap = 'round';
      context.lineJoin = 'round';
      context.lineWidth = pen.outline ? OUTLINE_WIDTH : lineWidth;
    }
  }

  /** Draws the pieces the samples since the last call have made final, and the tail anew. */
  update(samples: readonly Sample[]): void {
    for (let k = Math.max(2, this.drawn + 1); k < samples.length; k++) this.finalPiece(samples, k);
    this.drawn = samples.length - 1;
    this.tail.clearRect(0, 0, window.innerWidth, window.innerHeight);
    this.tailPiece(samples);
  }

  /** The piece sample k makes final: the curve through sample k − 1, or the ribbon up to it. */
  private finalPiece(p: readonly Sample[], k: number): void {
    const context = this.done;
    context.beginPath();
    if (this.pen.outline) {
      const a = ribbonEdges(p[k - 2], p[Math.max(0, k - 3)], p[k - 1]);
      const b = ribbonEdges(p[k - 1], p[k - 2], p[k]);
      this.ribbon(context, a, b);
      return;
    }
    const from = k - 1 === 1 ? p[0] : mid(p[k - 2], p[k - 1]);
    const to = mid(p[k - 1], p[k]);
    context.moveTo(from.x, from.y);
    context.quadraticCurveTo(p[k - 1].x, p[k - 1].y, to.x, to.y);
    context.stroke();
  }

  private tailPiece(p: readonly Sample[]): void {
    const context = this.tail;
    const last = p.length - 1;
    context.beginPath();
    if (last === 0) {
      if (this.pen.outline) context.arc(p[0].x, p[0].y, (p[0].w ?? 2) / 2, 0, 2 * Math.PI);
      else context.arc(p[0].x, p[0].y, this.lineWidth / 2, 0, 2 * Math.PI);
      context.fill();
      return;
    }
    if (this.pen.outline) {
      this.ribbon(context, ribbonEdges(p[last - 1], p[Math.max(0, last - 2)], p[last]), ribbonEdges(p[last], p[last - 1], p[last]));
      return;
    }
    const from = last === 1 ? p[0] : mid(p[last - 1], p[last]);
    context.moveTo(from.x, from.y);
    context.lineTo(p[last].x, p[last].y);
    context.stroke();
  }

  private ribbon(context: CanvasRenderingContext2D, [leftA, rightA]: [Point, Point], [leftB, rightB]: [Point, Point]): void {
    context.moveTo(leftA.x, leftA.y);
    context.lineTo(leftB.x, leftB.y);
    context.lineTo(rightB.x, rightB.y);
    context.lineTo(rightA.x, rightA.y);
    context.closePath();
    context.fill();
    context.stroke();
  }
}
