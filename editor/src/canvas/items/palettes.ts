// Colour choices offered on node cards and sticky notes (name shown as the swatch's tooltip).

export interface Swatch {
  name: string;
  value: string;
}

export const NODE_COLOURS: readonly Swatch[] = [
  { name: 'Korvo', value: '#b289ef' },
  { name: 'Red', value: '#ef4444' },
  { name: 'Orange', value: '#f97316' },
  { name: 'Yellow', value: '#eab308' },
  { name: 'Green', value: '#22c55e' },
  { name: 'Cyan', value: '#06b6d4' },
  { name: 'Pink', value: '#ec4899' },
  { name: 'Dark', value: '#27272a' },
];

export const STICKY_COLOURS: readonly Swatch[] = [
  { name: 'Lilac', value: '#b289ef' },
  { name: 'Butter', value: '#fef08a' },
  { name: 'Peach', value: '#fdba74' },
  { name: 'Mint', value: '#86efac' },
  { name: 'Sky', value: '#93c5fd' },
  { name: 'Rose', value: '#f9a8d4' },
  { name: 'Cream', value: '#f8fafc' },
  { name: 'Obsidian', value: '#27272a' },
];
