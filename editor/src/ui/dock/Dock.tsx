// The tool dock at the bottom of the window.

import {
  Eraser,
  Hand,
  ImagePlus,
  Inbox,
  Layers,
  Minus,
  MousePointer2,
  Network,
  PenLine,
  Plus,
  Redo2,
  Shapes,
  StickyNote,
  Type,
  Undo2,
  type IconNode,
} from 'lucide';
import { Fragment, useLayoutEffect, useRef } from 'react';
import { hasAction } from '../../actions/table';
import { chromeMark } from '../../chromeMark';
import { useEditorStore } from '../../store/store';
import { ActionButton } from '../ActionButton';
import { Icon } from '../icons/Icon';
import './dock.css';

const GROUPS: [string, IconNode][][] = [
  [
    ['tool.select', MousePointer2],
    ['tool.hand', Hand],
    ['tool.eraser', Eraser],
  ],
  [
    ['tool.pen', PenLine],
    ['tool.shapes', Shapes],
    ['create.sticky', StickyNote],
    ['create.node', Network],
    ['tool.text', Type],
    ['image.upload', ImagePlus],
  ],
  [
    ['panel.queue', Inbox],
    ['panel.layers', Layers],
  ],
  [
    ['edit.undo', Undo2],
    ['edit.redo', Redo2],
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
                <Icon icon={icon} size={18} />
              </ActionButton>
            ))}
        </Fragment>
      ))}
      <span className="dock-separator" aria-hidden="true" />
      <ZoomControls />
    </div>
  );
}
