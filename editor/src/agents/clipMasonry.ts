// Where clips land on the board: blocks of three columns (320 wide, 28 apart) filled in turn. A
// block lives while clips keep coming within five minutes near the same view; then a new block
// starts around the middle of the window.

import type { Point } from '../document/types';

export const CLIP_WIDTH = 320;
const GAP = 28;
const COLUMNS = 3;
const BLOCK_WIDTH = COLUMNS * CLIP_WIDTH + (COLUMNS - 1) * GAP;
const BLOCK_LIFETIME_MS = 300_000;
const BLOCK_REACH = 1100;
const REFERENCE_DROP = 120;
const ANCHOR_DROP = 160;

export interface ClipBlock {
  anchorX: number;
  anchorY: number;
  colBottoms: number[];
  lastClipTime: number;
  clipCount: number;
}

export interface ClipPlacement {
  block: ClipBlock;
  position: Point;
  /** Row and column (from 1) of the clip within its block, for the message. */
  row: number;
  column: number;
}

function startsNewBlock(block: ClipBlock | null, centre: Point, now: number): boolean {
  if (!block || now - block.lastClipTime > BLOCK_LIFETIME_MS) return true;
  const referenceX = block.anchorX + BLOCK_WIDTH / 2;
  const referenceY = block.anchorY + REFERENCE_DROP;
  return Math.hypot(centre.x - referenceX, centre.y - referenceY) > BLOCK_REACH;
}

/** Places one clip of the given height; returns the block as it is afterwards. */
export function placeClip(block: ClipBlock | null, centre: Point, height: number, now: number): ClipPlacement {
  const current = startsNewBlock(block, centre, now)
    ? {
        anchorX: Math.round(centre.x - BLOCK_WIDTH / 2),
        anchorY: Math.round(centre.y - ANCHOR_DROP),
        colBottoms: new Array<number>(COLUMNS).fill(0),
        lastClipTime: now,
        clipCount: 0,
      }
    : block!;
  const column = current.clipCount % COLUMNS;
  const position = { x: current.anchorX + column * (CLIP_WIDTH + GAP), y: current.anchorY + current.colBottoms[column] };
  const colBottoms = current.colBottoms.map((bottom, index) => (index === column ? bottom + height + GAP : bottom));
  const clipCount = current.clipCount + 1;
  return {
    block: { ...current, colBottoms, clipCount, lastClipTime: now },
    position,
    row: Math.floor((clipCount - 1) / COLUMNS) + 1,
    column: ((clipCount - 1) % COLUMNS) + 1,
  };
}
