// Anchors of a single selected arrow or line: drag the ends and bends, pull new bends out of the
// midpoints, double-click a bend away, and switch the arrow between rounded and sharp. Each drag
// writes live updates and ends with the committing call, one history step per drag.

import type { CSSProperties, MouseEvent } from 'react';
import type { ArrowCurveStyle, Item, Point } from '../../document/types';
import { editorStore } from '../canvasStore';
import { followPointer } from '../gestures/followPointer';
import { arrowPoints, lineEnds, midpoints, type ArrowPoints } from './linePoints';
import { gestureZoom } from './transformGestures';

const at = (point: Point): CSSProperties => ({ left: point.x, top: point.y });

/**
 * Drags one point of the shape: `rebuild` writes the shape with the point at its new place. A drag
 * that never moved commits only when the press itself already changed the shape.
 */
function dragPoint(event: MouseEvent, from: Point, rebuild: (point: Point, commit: boolean) => void, changedByPress = false) {
  event.stopPropagation();
  event.preventDefault();
  const zoom = gestureZoom(editorStore.getState().zoom);
  let moved = changedByPress;
  let last = from;
  followPointer(event, {
    bodyClass: 'korvo-grabbing',
    onStep({ dx, dy }) {
      if (dx === 0 && dy === 0 && !moved) return;
      moved = true;
      last = { x: from.x + dx / zoom, y: from.y + dy / zoom };
      rebuild(last, false);
    },
    onEnd() {
      if (moved) rebuild(last, true);
    },
  });
}

function ArrowAnchors({ item }: { item: Item }) {
  const points = arrowPoints(item);
  const all = [points.start, ...points.controls, points.end];
  const write = (next: ArrowPoints, commit: boolean) =>
    editorStore.getState().updateItemArrowPoints(item.id, next.start, next.end, next.controls, undefined, commit);
  const withPoint = (index: number, point: Point, base = points): ArrowPoints => {
    if (index === 0) return { ...base, start: point };
    if (index === base.controls.length + 1) return { ...base, end: point };
    return { ...base, controls: base.controls.map((control, i) => (i === index - 1 ? point : control)) };
  };
  const press = (event: MouseEvent, index: number) => {
    if (event.button === 0) dragPoint(event, all[index], (point, commit) => write(withPoint(index, point), commit));
  };
  const pullBend = (event: MouseEvent, gap: number, point: Point) => {
    if (event.button !== 0) return;
    const controls = [...points.controls];
    controls.splice(gap, 0, point);
    const bent = { ...points, controls };
    write(bent, false);
    dragPoint(event, point, (moved, commit) => write(withPoint(gap + 1, moved, bent), commit), true);
  };
  const removeBend = (event: MouseEvent, index: number) => {
    event.stopPropagation();
    if (points.controls.length < 2) return;
    write({ ...points, controls: points.controls.filter((_, i) => i !== index) }, true);
  };
  const choose = (style: ArrowCurveStyle) => editorStore.getState().setArrowCurveStyle(item.id, style);
  const style = item.arrowCurveStyle ?? 'rounded';
  const last = all.length - 1;

  return (
    <>
      <div className="arrow-style" style={{ left: item.x + (item.w ?? 0), top: item.y }} onMouseDown={(event) => event.stopPropagation()}>
        {(['rounded', 'sharp'] as const).map((option) => (
          <button
            key={option}
            type="button"
            className={style === option ? 'is-active' : ''}
            aria-label={option === 'rounded' ? 'Rounded Arrow' : 'Sharp Arrow'}
            onClick={() => choose(option)}
          >
            {option === 'rounded' ? 'Rounded' : 'Sharp'}
          </button>
        ))}
      </div>
      {midpoints(all).map((point, gap) => (
        <div
          key={`mid-${gap}`}
          className="line-anchor is-midpoint"
          style={at(point)}
          aria-label={`Midpoint Anchor ${gap + 1}`}
          title="Drag midpoint to add a new bend anchor"
          onMouseDown={(event) => pullBend(event, gap, point)}
        />
      ))}
      {all.map((point, index) => {
        const end = index === 0 || index === last;
        return (
          <div
            key={index}
            className={`line-anchor ${end ? 'is-end' : 'is-control'}`}
            style={at(point)}
            aria-label={index === 0 ? 'Start Anchor' : index === last ? 'End Anchor' : `Control Anchor ${index}`}
            title={end ? 'Drag anchor to reposition arrow endpoint' : 'Drag anchor to bend arrow (double-click to remove)'}
            onMouseDown={(event) => press(event, index)}
            onDoubleClick={end ? undefined : (event) => removeBend(event, index - 1)}
          />
        );
      })}
    </>
  );
}

function LineEnds({ item }: { item: Item }) {
  const ends = lineEnds(item);
  const write = (start: Point, end: Point, commit: boolean) => editorStore.getState().updateItemLinePoints(item.id, start, end, commit);
  return (
    <>
      {(['start', 'end'] as const).map((which) => (
        <div
          key={which}
          className="line-anchor is-line-end"
          style={at(ends[which])}
          aria-label={which === 'start' ? 'Line Start Endpoint' : 'Line End Endpoint'}
          title={which === 'start' ? 'Drag endpoint to move line start' : 'Drag endpoint to move line end'}
          onMouseDown={(event) =>
            event.button === 0 &&
            dragPoint(event, ends[which], (point, commit) => (which === 'start' ? write(point, ends.end, commit) : write(ends.start, point, commit)))
          }
        />
      ))}
    </>
  );
}

export function ArrowEditor({ item }: { item: Item }) {
  if (item.locked) return null;
  return item.shape === 'arrow' ? <ArrowAnchors item={item} /> : <LineEnds item={item} />;
}
