import type { Item } from '../../editor/src/document/types';

export function mixedBoard(count: number): Item[];
/** The bounding box of the board, in world units. */
export function boardBounds(items: readonly Item[]): { minX: number; minY: number; maxX: number; maxY: number };
