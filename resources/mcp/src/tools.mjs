// The tools Korvo offers over MCP: one per agent action with the action's fields, a batch, reading
// the board and a screenshot. Field descriptions carry the defaults the editor applies.
import { z } from 'zod';

const id = z.string().describe('Your own id for the item, to refer to it in later commands').optional();
const position = {
  x: z.number().describe('Canvas x of the top-left corner; with y. Without both the item is placed near the view centre').optional(),
  y: z.number().describe('Canvas y of the top-left corner; with x').optional(),
};
const size = (w, h) => ({
  w: z.number().positive().describe(`Width in canvas units (default ${w})`).optional(),
  h: z.number().positive().describe(`Height in canvas units (default ${h})`).optional(),
});
const colour = (what, fallback) => z.string().describe(`${what}, a CSS colour (default ${fallback})`).optional();
const side = (fallback) => z.enum(['top', 'right', 'bottom', 'left', 'auto']).describe(`Anchor side (default ${fallback})`).optional();

const mindMapNode = z.lazy(() =>
  z.object({
    id: z.string().optional(),
    title: z.string().optional(),
    text: z.string().optional(),
    color: z.string().optional(),
    children: z.array(mindMapNode).optional(),
  }),
);

/** Agent actions: name, description and the shape of their fields. */
export const ACTION_TOOLS = {
  add_node: {
    description: 'Add a mind-map node card; with parentId it is connected from that parent',
    fields: {
      id,
      title: z.string().describe('Card title (default "Topic")').optional(),
      text: z.string().describe('Card notes').optional(),
      color: colour('Card colour', '#b289ef'),
      ...position,
      ...size(220, 200),
      parentId: z.string().describe('Id of the parent card to connect from').optional(),
      fromSide: side('right'),
      toSide: side('left'),
    },
  },
  add_sticky: {
    description: 'Add a sticky note',
    fields: { id, text: z.string().optional(), bg: colour('Background', '#b289ef'), ...position, ...size(220, 220) },
  },
  add_text: {
    description: 'Add a text box',
    fields: {
      id,
      text: z.string().optional(),
      fontSize: z.number().positive().describe('Font size (default 24)').optional(),
      color: colour('Text colour', '#09090b'),
      highlight: colour('Highlight', '#b289ef'),
      align: z.enum(['left', 'center', 'right']).optional(),
      ...position,
      ...size(280, 70),
    },
  },
  add_image: {
    description: 'Add an image from an http(s) address or a data URL; without w and h it takes the natural size',
    fields: { src: z.string().min(1), id, ...position, w: size().w, h: size().h },
  },
  add_shape: {
    description: 'Add a shape: rect, circle, oval, line or arrow',
    fields: {
      shape: z.enum(['rect', 'circle', 'oval', 'line', 'arrow']).describe('Shape (default rect)').optional(),
      id,
      stroke: colour('Outline', '#b289ef'),
      fill: z.string().describe('Fill colour (default none)').optional(),
      text: z.string().optional(),
      ...position,
      ...size(200, '200 for a circle, else 140'),
    },
  },
  add_board: {
    description: 'Add an artboard frame',
    fields: { id, title: z.string().describe('Title (default "Board")').optional(), ...position, ...size(640, 420) },
  },
  connect: {
    description: 'Connect two items (nothing happens when they are already connected)',
    fields: {
      fromId: z.string().min(1),
      toId: z.string().min(1),
      id,
      fromSide: side('right'),
      toSide: side('left'),
      label: z.string().optional(),
      color: colour('Line colour', '#b289ef'),
    },
  },
  update_item: {
    description: 'Lay the patch fields (title, text, color, bg, x, y, w, h, ...) over an item',
    fields: { id: z.string().min(1), patch: z.record(z.unknown()) },
  },
  delete_item: { description: 'Delete an item and its connections', fields: { id: z.string().min(1) } },
  create_mindmap: {
    description: 'Build a whole mind map from a tree of {title, text, color, children} and lay it out',
    fields: { root: mindMapNode, ...position },
  },
  auto_layout: { description: 'Tidy every mind map on the board', fields: {} },
  reset_view: { description: 'Fit all items into the window', fields: {} },
  set_title: { description: 'Set the board title', fields: { title: z.string().min(1) } },
  set_theme: { description: 'Switch the theme', fields: { theme: z.enum(['dark', 'light']) } },
  clear_board: { description: 'Remove every item and connection from the active board', fields: {} },
};

export const batchFields = {
  commands: z
    .array(z.object({ action: z.string() }).passthrough())
    .min(1)
    .describe('Agent commands run in order, e.g. {"action":"add_node","id":"a","title":"Step 1"}'),
  history: z.enum(['batch', 'each']).describe('"batch" makes the whole batch one undo step').optional(),
};

export const screenshotFields = {
  view: z.boolean().describe('Only what the window shows, instead of the whole board').optional(),
  width: z.number().int().min(1).max(4096).describe('Width of the picture in pixels').optional(),
};
