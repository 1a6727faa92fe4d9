// The canvas: dot grid, empty-board hint, world layer with items, connections and selection, the
// drawing overlay, then the interface chrome. View changes reach the DOM only through direct style
// writes bound here, so pan and zoom re-render no component.

import { useLayoutEffect, useRef, useState, type MouseEvent, type ReactNode } from 'react';
import { editorStore } from './canvasStore';
import { bindDragGroups } from './gestures/dragGroup';
import { ItemsLayer } from './items/ItemsLayer';
import { installItemShadows } from './items/shadowSprites';
import { VirtualMountContext } from './items/mountContext';
import { createVirtualMount, type VirtualMount } from './items/virtualMount';
import { bindViewportInput } from './viewport/bindViewportInput';
import { bindDotGrid } from './viewport/dotGrid';
import { startDragPan } from './viewport/dragPan';
import { startEasingLoop } from './viewport/easingLoop';
import { useGestureState } from './viewport/gestureState';
import { OverviewRaster } from './viewport/OverviewRaster';
import { bindWorldTransform, movesAsTexture } from './viewport/worldTransform';
import './canvas.css';

export interface CanvasRootProps {
  /** Shown under the world layer (the empty-board hint). */
  hint?: ReactNode;
  /** Drawn above every item, inside the world layer. */
  connectionLayer?: ReactNode;
  selectionOverlay?: ReactNode;
  /** Screen-space layer above the world (freehand drawing). */
  drawingOverlay?: ReactNode;
  /** Docks, bars, panels and dialogs, above the canvas layers. */
  chrome?: ReactNode;
  /** Mouse-downs that did not start a pan: marquee, erasing, text creation. */
  onBackgroundMouseDown?(event: MouseEvent<HTMLDivElement>): void;
  onBackgroundDoubleClick?(event: MouseEvent<HTMLDivElement>): void;
}

function bindToolClass(root: HTMLElement): () => void {
  const write = (tool: string) => {
    for (const name of [...root.classList]) if (name.startsWith('tool-')) root.classList.remove(name);
    root.classList.add(`tool-${tool}`);
  };
  write(editorStore.getState().tool);
  return editorStore.subscribe((state, previous) => {
    if (state.tool !== previous.tool) write(state.tool);
  });
}

/** When an empty board draws its shadow images anyway, so that its first new item need not wait. */
const SHADOWS_AFTER_START_MS = 1000;

// Drawing the item shadows' images is a good part of start-up, and an empty board needs none yet:
// they are drawn before the first item elements mount, or a moment after start.
function drawShadowsWhenNeeded(mount: VirtualMount): () => void {
  if (mount.getSnapshot().size > 0) {
    installItemShadows();
    return () => {};
  }
  const draw = () => {
    stop();
    installItemShadows();
  };
  const unsubscribe = mount.subscribe(() => {
    if (mount.getSnapshot().size > 0) draw();
  });
  const timer = window.setTimeout(draw, SHADOWS_AFTER_START_MS);
  const stop = () => {
    unsubscribe();
    window.clearTimeout(timer);
  };
  return stop;
}

export function CanvasRoot(props: CanvasRootProps) {
  const rootRef = useRef<HTMLDivElement>(null);
  const gridRef = useRef<HTMLDivElement>(null);
  const worldRef = useRef<HTMLDivElement>(null);
  const itemsRef = useRef<HTMLDivElement>(null);
  const { panning, spaceHeld } = useGestureState();
  const [mount] = useState(() => createVirtualMount(editorStore));

  useLayoutEffect(() => {
    const unbind = [
      bindWorldTransform(worldRef.current!, editorStore, () => mount.getSnapshot().size > 0),
      bindDotGrid(gridRef.current!, editorStore, () => movesAsTexture(worldRef.current!, mount.getSnapshot().size > 0)),
      mount.bind(itemsRef.current!),
      bindDragGroups(itemsRef.current!, editorStore, mount),
      bindToolClass(rootRef.current!),
      bindViewportInput(rootRef.current!),
      startEasingLoop(editorStore),
      drawShadowsWhenNeeded(mount),
    ];
    return () => unbind.forEach((dispose) => dispose());
  }, [mount]);

  const onMouseDown = (event: MouseEvent<HTMLDivElement>) => {
    if (!startDragPan(event)) props.onBackgroundMouseDown?.(event);
  };

  return (
    <div
      ref={rootRef}
      id="board"
      className={`korvo-canvas${panning ? ' is-panning' : ''}${spaceHeld ? ' is-space-held' : ''}`}
      onMouseDown={onMouseDown}
      onDoubleClick={props.onBackgroundDoubleClick}
    >
      <div ref={gridRef} className="dot-grid" aria-hidden="true" />
      {props.hint && <div className="canvas-hint-layer">{props.hint}</div>}
      <div ref={worldRef} id="world" className="world-layer">
        <VirtualMountContext.Provider value={mount}>
          <OverviewRaster mount={mount} />
          <div ref={itemsRef} id="elements-container" className="elements-container">
            <ItemsLayer mount={mount} />
          </div>
          {props.connectionLayer && <div className="connection-layer">{props.connectionLayer}</div>}
          {props.selectionOverlay && <div className="selection-layer">{props.selectionOverlay}</div>}
        </VirtualMountContext.Provider>
      </div>
      {props.drawingOverlay && <div className="drawing-layer">{props.drawingOverlay}</div>}
      {props.chrome}
    </div>
  );
}
