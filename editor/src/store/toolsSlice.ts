// Tools, pen settings and the mascot's mood.

import type { Slice } from './context';
import type { MascotMood, Tool, ToolOperations } from './types';

/** The mood the mascot returns to while a tool is in use. */
export function restingMood(tool: Tool): MascotMood {
  switch (tool) {
    case 'eraser':
      return 'dizzy';
    case 'draw':
    case 'text':
      return 'focused';
    case 'hand':
      return 'flat';
    default:
      return 'default';
  }
}

export const toolsSlice: Slice<ToolOperations> = ({ get, change }) => {
  let moodTimer: ReturnType<typeof setTimeout> | null = null;

  return {
    setTool(tool, keepShape = false) {
      const state = get();
      change(
        {
          tool,
          drawShape: tool === 'draw' && !keepShape ? 'pen' : state.drawShape,
          selectedIds: tool === 'draw' || tool === 'eraser' ? [] : state.selectedIds,
          editingTextId: tool === 'eraser' || tool === 'hand' || tool === 'draw' ? null : state.editingTextId,
        },
        'none',
      );
    },
    setDrawShape(shape) {
      change({ drawShape: shape, tool: 'draw' }, 'none');
    },
    setShapeFilled(on) {
      change({ shapeFilled: on }, 'none');
    },
    setPenType(type) {
      change({ penType: type }, 'none');
    },
    setBrush(size, color) {
      change({ brushSize: size, brushColor: color }, 'none');
    },
    setMascotMood(mood) {
      change({ mascotMood: mood }, 'none');
    },
    triggerMascotMood(mood, ms = 2400) {
      if (moodTimer !== null) clearTimeout(moodTimer);
      change({ mascotMood: mood }, 'none');
      moodTimer = setTimeout(() => {
        moodTimer = null;
        change({ mascotMood: restingMood(get().tool) }, 'none');
      }, ms);
    },
  };
};
