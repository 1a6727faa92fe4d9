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
} from 'lucide-react';
import { Fragment, useLayoutEffect, useRef, type ReactNode } from 'react';
import { hasAction } from '../../actions/table';
import { chromeMark } from '../../chromeMark';
import { useEditorStore } from '../../store/store';
import { ActionButton } from '../ActionButton';
import './dock.css';

const ICON = { size: 18, strokeWidth: 2 };

const GROUPS: [string, ReactNode][][] = [
  [
    ['tool.select', <MousePointer2 {...ICON} />],
    ['tool.hand', <Hand {...ICON} />],
    ['tool.eraser', <Eraser {...ICON} />],
  ],
  [
    ['tool.pen', <PenLine {...ICON} />],
    ['tool.shapes', <Shapes {...ICON} />],
    ['create.sticky', <StickyNote {...ICON} />],
    ['create.node', <Network {...ICON} />],
    ['tool.text', <Type {...ICON} />],
    ['image.upload', <ImagePlus {...ICON} />],
  ],
  [
    ['panel.queue', <Inbox {...ICON} />],
    ['panel.layers', <Layers {...ICON} />],
  ],
  [
    ['edit.undo', <Undo2 {...ICON} />],
    ['edit.redo', <Redo2 {...ICON} />],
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
        <Minus size={16} />
      </ActionButton>
      <ActionButton id="view.reset" source="dock" className="dock-zoom-label">
        <ZoomPercent />
      </ActionButton>
      <ActionButton id="view.zoomIn" source="dock" className="dock-zoom-button">
        <Plus size={16} />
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
