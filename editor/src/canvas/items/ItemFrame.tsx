// The positioned box every item kind but the node card is drawn in.

import type { CSSProperties, HTMLAttributes, ReactNode, Ref } from 'react';
import type { Item } from '../../document/types';

export interface ItemFrameProps extends Omit<HTMLAttributes<HTMLDivElement>, 'style'> {
  item: Item;
  /** Extra class names for the kind and state. */
  classes: string;
  style?: CSSProperties;
  children?: ReactNode;
  placeRef: Ref<HTMLDivElement>;
}

/** Position, size, rotation and background of an item box, in world units. */
export function frameStyle(item: Item): CSSProperties {
  const style: CSSProperties = { left: item.x, top: item.y };
  if (item.w) style.width = item.w;
  if (item.h) style.height = item.h;
  if (item.rotation) style.transform = `rotate(${item.rotation}deg)`;
  if (item.bg) style.background = item.bg;
  return style;
}

export function ItemFrame({ item, classes, style, children, placeRef, ...rest }: ItemFrameProps) {
  return (
    <div
      {...rest}
      ref={placeRef}
      className={`board-item ${classes}${item.locked ? ' is-locked' : ''}`}
      data-id={item.id}
      data-kind={item.kind}
      style={{ ...frameStyle(item), ...style }}
    >
      {children}
    </div>
  );
}
