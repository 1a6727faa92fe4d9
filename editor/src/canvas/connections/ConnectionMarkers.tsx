// The two arrowheads every connection line shares. They scale with the line's width; the normal one
// keeps the accent colour whatever colour the line has.

import { ACCENT_COLOR } from '../../document/types';

const HEAD = 'M 0 1.5 L 8 5 L 0 8.5 z';

const MARKERS = [
  { id: 'conn-arrow', size: 7, fill: ACCENT_COLOR },
  { id: 'conn-arrow-selected', size: 8, fill: '#ffffff' },
] as const;

export function ConnectionMarkers() {
  return (
    <defs>
      {MARKERS.map(({ id, size, fill }) => (
        <marker key={id} id={id} viewBox="0 0 10 10" refX={8} refY={5} markerWidth={size} markerHeight={size} markerUnits="strokeWidth" orient="auto">
          <path d={HEAD} fill={fill} />
        </marker>
      ))}
    </defs>
  );
}
