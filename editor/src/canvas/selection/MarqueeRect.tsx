// The marquee rectangle in screen space, above the canvas.

import { useMarqueeRect } from './marquee';

export function MarqueeRect() {
  const rect = useMarqueeRect();
  if (!rect) return null;
  return <div className="marquee-rect" data-testid="marquee" style={{ ...rect, position: 'fixed' }} />;
}
