// The colours the text toolbar offers.

export const TEXT_COLORS = [
  '#ffffff',
  '#09090b',
  '#94a3b8',
  '#b289ef',
  '#ef4444',
  '#f97316',
  '#eab308',
  '#22c55e',
  '#06b6d4',
  '#3b82f6',
  '#ec4899',
  '#a16207',
];
export const HIGHLIGHT_COLORS = ['#FFF7AE', '#FFC078', '#F9C6E7', '#8AF0D9', '#3ED598', '#bfdbfe', '#b289ef'];
