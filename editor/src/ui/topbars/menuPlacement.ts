// Where the board menu opens: beside the left bar, level with its top, then moved clear of the
// chrome it would otherwise cover (an open side panel below the bar, the mascot in the middle of
// narrow windows). Each covered piece pushes the menu right past it or down below it, whichever is
// the shorter move, so a wide window keeps the menu in its usual place.

export interface Box {
  left: number;
  top: number;
  width: number;
  height: number;
}

/** Space kept between the menu and the bar or any piece it moves away from, in px. */
export const MENU_GAP = 8;

const overlaps = (a: Box, b: Box) => a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height && b.top < a.top + a.height;

/** The menu's window position for a menu of `size` opened from `bar`, kept off every box of `avoid`. */
export function boardMenuPlacement(bar: Box, size: { width: number; height: number }, avoid: Box[]): { left: number; top: number } {
  const menu = { left: bar.left + bar.width + MENU_GAP, top: bar.top, ...size };
  // Moves only go right or down, so a piece once cleared stays cleared: one pass per piece settles it.
  for (let pass = 0; pass < avoid.length; pass += 1) {
    const covered = avoid.find((box) => overlaps(menu, box));
    if (!covered) break;
    const right = covered.left + covered.width + MENU_GAP - menu.left;
    const down = covered.top + covered.height + MENU_GAP - menu.top;
    if (right <= down) menu.left += right;
    else menu.top += down;
  }
  return { left: menu.left, top: menu.top };
}
