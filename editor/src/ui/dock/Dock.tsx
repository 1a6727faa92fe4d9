// The tool dock at the bottom of the window.

import { Eraser, Hand, ImagePlus, Inbox, Layers, Minus, MousePointer2, Network, PenLine, Plus, Redo2, Shapes, StickyNote, Type, Undo2 } from 'lucide';
import { Fragment, useLayoutEffect, useRef, type ReactNode } from 'react';
import { hasAction } from '../../actions/table';
import { chromeMark } from '../../chromeMark';
import { useEditorStore } from '../../store/store';
import { ActionButton } from '../ActionButton';
import { Icon } from '../icons/Icon';
import './dock.css';

const ICON = { size: 18 };

const GROUPS: [string, ReactNode][][] = [
  [
    ['tool.select', <Icon icon={MousePointer2} {...ICON} />],
    ['tool.hand', <Icon icon={Hand} {...ICON} />],
    ['tool.eraser', <Icon icon={Eraser} {...ICON} />],
  ],
  [
    ['tool.pen', <Icon icon={PenLine} {...ICON} />],
    ['tool.shapes', <Icon icon={Shapes} {...ICON} />],
    ['create.sticky', <Icon icon={StickyNote} {...ICON} />],
    ['create.node', <Icon icon={Network} {...ICON} />],
    ['tool.text', <Icon icon={Type} {...ICON} />],
    ['image.upload', <Icon icon={ImagePlus} {...ICON} />],
  ],
  [
    ['panel.queue', <Icon icon={Inbox} {...ICON} />],
    ['panel.layers', <Icon icon={Layers} {...ICON} />],
  ],
  [
    ['edit.undo', <Icon icon={Undo2} {...ICON} />],
    ['edit.redo', <Icon icon={Redo2} {...ICON} />],
  ],
];

/** The zoom in per cent, written straight into the label so zooming re-renders nothing. */
function ZoomPercent() {
  const label = useRef<HTMLSpanElement>(null);
  useLayoutEffect(() => {
    const write = (zoom: number) => {
      if (label.current) label.current.textContent = `${Math.round(zoom * 100)}%`;
    };
    write(useEditorStore.getState().zoom);
    return useEditorStore.subscribe((state, previous) => {
      if (state.zoom !== previous.zoom) write(state.zoom);
    });
  }, []);
  return <span ref={label} />;
}

function ZoomControls() {
  return (
    <div className="dock-zoom">
      <ActionButton id="view.zoomOut" source="dock" className="dock-zoom-button">
        <Icon icon={Minus} size={16} />
      </ActionButton>
      <ActionButton id="view.reset" source="dock" className="dock-zoom-label">
        <ZoomPercent />
      </ActionButton>
      <ActionButton id="view.zoomIn" source="dock" className="dock-zoom-button">
        <Icon icon={Plus} size={16} />
      </ActionButton>
    </div>
  );
}

export function Dock() {
  const hidden = useEditorStore((state) => state.previewMode);
  if (hidden) return null;
  return (
    <div id="dock" className="dock korvo-bar" role="toolbar" aria-label="Canvas tools" {...chromeMark}>
      {GROUPS.map((group, index) => (
        <Fragment key={index}>
          {index > 0 && <span className="dock-separator" aria-hidden="true" />}
          {group
            .filter(([id]) => hasAction(id))
            .map(([id, icon]) => (
              <ActionButton key={id} id={id} source="dock" className="dock-button">
                {icon}
              </ActionButton>
            ))}
        </Fragment>
      ))}
      <span className="dock-separator" aria-hidden="true" />
      <ZoomControls />
    </div>
  );
}
