// The text of a row in the layers panel.

import type { Item } from '../../document/types';

const start = (text: string | undefined, length: number) => (text ?? '').slice(0, length);

export function layerName(item: Item): string {
  switch (item.kind) {
    case 'board':
      return `Board: ${item.title || 'Artboard'}`;
    case 'node':
      return `Node: ${item.title || start(item.text, 14) || 'Card'}`;
    case 'text':
      return `Text: ${start(item.text, 16) || 'Empty'}`;
    case 'sticky':
      return `Sticky: ${start(item.text, 14) || 'Note'}`;
    case 'image':
      return 'Image';
    case 'shape':
      return 'Shape';
    default:
      return 'Drawing';
  }
}
