// The live picture of a freehand stroke while it is drawn. Each sample adds only its own piece to
// a tiled drawing (the pieces are final once the next sample is known), and only the short tail to
// the pointer is drawn anew every frame, on a small canvas that follows it. So a frame touches the
// same small area however long the stroke is. The pieces are drawn opaque and the layers carry the
// pen's opacity, so overlaps do not darken.

import type { Rect } from '../../document/itemBounds';
import type { Point } from '../../document/types';
import { ribbonEdges, type Pen, type Sample } from './pens';
import { TiledCanvas } from './tiledCanvas';

const OUTLINE_WIDTH = 0.75;

const mid = (a: Point, b: Point): Point => ({ x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 });

/** The rectangle around `points`, widened by `margin` on every side. */
function around(points: readonly Point[], margin: number): Rect {
  let left = Infinity;
  let top = Infinity;
  let right = -Infinity;
  let bottom = -Infinity;
  for (const p of points) {
    left = Math.min(left, p.x);
    top = Math.min(top, p.y);
    right = Math.max(right, p.x);
    bottom = Math.max(bottom, p.y);
  }
  return { left: left - margin, top: top - margin, right: right + margin, bottom: bottom + margin };
}

/** One piece of the stroke: the points it is drawn through, and how. */
interface Piece {
  points: Point[];
  paint(context: CanvasRenderingContext2D): void;
}

export class StrokePreview {
  private readonly done: TiledCanvas;
  private readonly tail: CanvasRenderingContext2D;
  private readonly style: (context: CanvasRenderingContext2D) => void;
  private drawn = 0;

  constructor(
    doneHost: HTMLElement,
    tailCanvas: HTMLCanvasElement,
    private readonly pen: Pen,
    private readonly lineWidth: number,
    colour: string,
  ) {
    this.style = (context) => {
      context.strokeStyle = colour;
      context.fillStyle = colour;
      context.lineCap = 'round';
      context.lineJoin = 'round';
      context.lineWidth = pen.outline ? OUTLINE_WIDTH : lineWidth;
    };
    this.done = new TiledCanvas(doneHost, this.style);
    this.tail = tailCanvas.getContext('2d')!;
    tailCanvas.width = tailCanvas.height = 0;
  }

  /** Draws the pieces the samples since the last call have made final, and the tail anew. */
  update(samples: readonly Sample[]): void {
    for (let k = Math.max(2, this.drawn + 1); k < samples.length; k++) {
      const piece = this.finalPiece(samples, k);
      this.done.draw(around(piece.points, this.reach()), piece.paint);
    }
    this.drawn = samples.length - 1;
    this.drawTail(this.tailPiece(samples));
  }

  /** Removes the picture. */
  clear(): void {
    this.done.clear();
    this.tail.canvas.width = this.tail.canvas.height = 0;
  }

  /** How far the paint reaches beyond a piece's points. */
  private reach(): number {
    return (this.pen.outline ? OUTLINE_WIDTH : this.lineWidth) / 2 + 2;
  }

  /** The piece sample k makes final: the curve through sample k − 1, or the ribbon up to it. */
  private finalPiece(p: readonly Sample[], k: number): Piece {
    if (this.pen.outline) {
      const a = ribbonEdges(p[k - 2], p[Math.max(0, k - 3)], p[k - 1]);
      const b = ribbonEdges(p[k - 1], p[k - 2], p[k]);
      return { points: [...a, ...b], paint: (context) => this.ribbon(context, a, b) };
    }
    const from = k - 1 === 1 ? p[0] : mid(p[k - 2], p[k - 1]);
    const through = p[k - 1];
    const to = mid(p[k - 1], p[k]);
    return {
      points: [from, through, to],
      paint(context) {
        context.beginPath();
        context.moveTo(from.x, from.y);
        context.quadraticCurveTo(through.x, through.y, to.x, to.y);
        context.stroke();
      },
    };
  }

  private tailPiece(p: readonly Sample[]): Piece {
    const last = p.length - 1;
    if (last === 0) {
      const r = this.pen.outline ? (p[0].w ?? 2) / 2 : this.lineWidth / 2;
      return {
        points: [
          { x: p[0].x - r, y: p[0].y - r },
          { x: p[0].x + r, y: p[0].y + r },
        ],
        paint(context) {
          context.beginPath();
          context.arc(p[0].x, p[0].y, r, 0, 2 * Math.PI);
          context.fill();
        },
      };
    }
    if (this.pen.outline) {
      const a = ribbonEdges(p[last - 1], p[Math.max(0, last - 2)], p[last]);
      const b = ribbonEdges(p[last], p[last - 1], p[last]);
      return { points: [...a, ...b], paint: (context) => this.ribbon(context, a, b) };
    }
    const from = last === 1 ? p[0] : mid(p[last - 1], p[last]);
    const to = p[last];
    return {
      points: [from, to],
      paint(context) {
        context.beginPath();
        context.moveTo(from.x, from.y);
        context.lineTo(to.x, to.y);
        context.stroke();
      },
    };
  }

  /** Moves the tail canvas over the piece (growing it when it is too small) and draws the piece alone. */
  private drawTail(piece: Piece): void {
    const area = around(piece.points, this.reach());
    const canvas = this.tail.canvas;
    const ratio = window.devicePixelRatio || 1;
    const side = Math.ceil(Math.max(area.right - area.left, area.bottom - area.top));
    if (side * ratio > canvas.width) {
      // Twice what is needed, so that a steady stroke does not grow it again and again.
      canvas.width = canvas.height = Math.ceil(2 * side * ratio);
      canvas.style.width = canvas.style.height = `${canvas.width / ratio}px`;
      this.style(this.tail);
    }
    const left = Math.floor(area.left);
    const top = Math.floor(area.top);
    canvas.style.transform = `translate(${left}px, ${top}px)`;
    this.tail.setTransform(1, 0, 0, 1, 0, 0);
    this.tail.clearRect(0, 0, canvas.width, canvas.height);
    this.tail.setTransform(ratio, 0, 0, ratio, -left * ratio, -top * ratio);
    piece.paint(this.tail);
  }

  private ribbon(context: CanvasRenderingContext2D, [leftA, rightA]: [Point, Point], [leftB, rightB]: [Point, Point]): void {
    context.beginPath();
    context.moveTo(leftA.x, leftA.y);
    context.lineTo(leftB.x, leftB.y);
    context.lineTo(rightB.x, rightB.y);
    context.lineTo(rightA.x, rightA.y);
    context.closePath();
    context.fill();
    context.stroke();
  }
}
