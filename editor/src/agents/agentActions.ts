// The agent command language: one entry per action, each reading its fields with their defaults
// and changing the board through the editor's action table where the user has the same action,
// else through the store's named operations, so an agent reaches the same code as the user.

import { isRecord } from '../document/boards';
import { newArtboardId, newItemId } from '../document/ids';
import { ACCENT_COLOR, type Item, type Point } from '../document/types';
import type { Addition, ItemPatch } from '../store/types';
import type { AgentEnv } from './agentEnv';
import { explicitPosition, optionalSize, optionalText, side, size, text, type AgentCommand } from './commandFields';
import { buildMindMap, type MindMapDescription } from '../mindmap/mindMapTree';
import { viewCentre } from './placement';
import { shapeGeometry, shapeKind } from './shapePaths';

type ActionRun = (command: AgentCommand, env: AgentEnv) => void | Promise<void>;
/** An adding action: what it adds, so that a run of them reaches the store as one change. */
type ActionAdditions = (command: AgentCommand, env: AgentEnv) => Addition[];

const ALIGNMENTS = ['left', 'center', 'right'] as const;
// Patches may restyle, move or retitle an item, but never change what it is or which id it has.
const FIXED_FIELDS = ['id', 'kind'];

const added = (item: Item): Addition[] => [{ item }];

/** The command's position, else the next default placement of a w by h box. */
function placeBox(command: AgentCommand, env: AgentEnv, w: number, h: number): Point {
  const given = explicitPosition(command);
  if (given) return given;
  const state = env.store.getState();
  return env.placement.next(viewCentre(state, env.windowSize()), w, h);
}

function addNode(command: AgentCommand, env: AgentEnv): Addition[] {
  const w = size(command, 'w', 220);
  const h = size(command, 'h', 200);
  const color = text(command, 'color', ACCENT_COLOR);
  const id = text(command, 'id', '') || newItemId();
  const at = placeBox(command, env, w, h);
  const node: Addition = { item: { id, kind: 'node', ...at, w, h, title: text(command, 'title', 'Topic'), text: text(command, 'text', ''), color } };
  const parentId = optionalText(command, 'parentId');
  if (parentId === undefined) return [node];
  const connection = {
    id: newItemId(),
    fromId: parentId,
    toId: id,
    fromSide: side(command, 'fromSide', 'right'),
    toSide: side(command, 'toSide', 'left'),
    color,
  };
  return [node, { connection }];
}

function addSticky(command: AgentCommand, env: AgentEnv): Addition[] {
  const w = size(command, 'w', 220);
  const h = size(command, 'h', 220);
  const at = placeBox(command, env, w, h);
  return added({
    id: text(command, 'id', '') || newItemId(),
    kind: 'sticky',
    ...at,
    w,
    h,
    text: text(command, 'text', ''),
    bg: text(command, 'bg', ACCENT_COLOR),
  });
}

function addText(command: AgentCommand, env: AgentEnv): Addition[] {
  const w = size(command, 'w', 280);
  const h = size(command, 'h', 70);
  const at = placeBox(command, env, w, h);
  const align = ALIGNMENTS.find((value) => value === command.align);
  return added({
    id: text(command, 'id', '') || newItemId(),
    kind: 'text',
    ...at,
    w,
    h,
    text: text(command, 'text', ''),
    fontSize: size(command, 'fontSize', 24),
    color: text(command, 'color', '#09090b'),
    highlight: text(command, 'highlight', ACCENT_COLOR),
    ...(align ? { align } : {}),
  });
}

async function addImage(command: AgentCommand, env: AgentEnv): Promise<void> {
  const given = optionalText(command, 'src');
  if (given === undefined) return;
  const src = /^https?:\/\//i.test(given) ? await env.images.downscale(await env.images.fetchRemote(given)) : given;
  let w = optionalSize(command, 'w');
  let h = optionalSize(command, 'h');
  if (w === undefined || h === undefined) {
    const natural = await env.images.naturalSize(src);
    w ??= natural.w;
    h ??= natural.h;
  }
  const at = placeBox(command, env, w, h);
  env.store.getState().applyAdditions(added({ id: text(command, 'id', '') || newItemId(), kind: 'image', ...at, w, h, src }));
}

function addShape(command: AgentCommand, env: AgentEnv): Addition[] {
  const kind = shapeKind(text(command, 'shape', 'rect'));
  const w = size(command, 'w', 200);
  const h = size(command, 'h', kind === 'circle' ? 200 : 140);
  const at = placeBox(command, env, w, h);
  const label = optionalText(command, 'text');
  return added({
    id: text(command, 'id', '') || newItemId(),
    kind: 'shape',
    shape: kind,
    ...at,
    ...shapeGeometry(kind, at, w, h),
    stroke: text(command, 'stroke', ACCENT_COLOR),
    fill: text(command, 'fill', 'none'),
    strokeWidth: 2.5,
    strokeOpacity: 1,
    ...(label === undefined ? {} : { text: label }),
  });
}

function addBoard(command: AgentCommand, env: AgentEnv): Addition[] {
  const w = size(command, 'w', 640);
  const h = size(command, 'h', 420);
  const at = placeBox(command, env, w, h);
  return added({ id: text(command, 'id', '') || newArtboardId(), kind: 'board', ...at, w, h, title: text(command, 'title', 'Board') });
}

function connect(command: AgentCommand): Addition[] {
  const fromId = optionalText(command, 'fromId');
  const toId = optionalText(command, 'toId');
  if (fromId === undefined || toId === undefined) return [];
  const label = optionalText(command, 'label');
  const connection = {
    id: text(command, 'id', '') || newItemId(),
    fromId,
    toId,
    fromSide: side(command, 'fromSide', 'right'),
    toSide: side(command, 'toSide', 'left'),
    color: text(command, 'color', ACCENT_COLOR),
    ...(label === undefined ? {} : { label }),
  };
  return [{ connection }];
}

function updateItem(command: AgentCommand): ItemPatch[] {
  const id = optionalText(command, 'id');
  if (id === undefined || !isRecord(command.patch)) return [];
  const patch = Object.fromEntries(Object.entries(command.patch).filter(([key]) => !FIXED_FIELDS.includes(key)));
  return [{ id, patch: patch as Partial<Item> }];
}

function deleteItem(command: AgentCommand, env: AgentEnv): void {
  const id = optionalText(command, 'id');
  if (id !== undefined) env.store.getState().removeItem(id);
}

function createMindMap(command: AgentCommand, env: AgentEnv): void {
  if (!isRecord(command.root)) return;
  const origin = placeBox(command, env, 220, 160);
  buildMindMap(env.store.getState(), command.root as MindMapDescription, origin);
}

function setTheme(command: AgentCommand, env: AgentEnv): void {
  const theme = optionalText(command, 'theme');
  const state = env.store.getState();
  if (theme !== undefined && theme !== state.theme) env.runAction('view.theme');
}

function setTitle(command: AgentCommand, env: AgentEnv): void {
  const title = optionalText(command, 'title');
  if (title !== undefined) env.store.getState().setTitle(title);
}

const ADDING_ACTIONS: Record<string, ActionAdditions> = {
  add_node: addNode,
  add_sticky: addSticky,
  add_text: addText,
  add_shape: addShape,
  add_board: addBoard,
  connect,
};

const OTHER_ACTIONS: Record<string, ActionRun> = {
  add_image: addImage,
  delete_item: deleteItem,
  create_mindmap: createMindMap,
  auto_layout: (_, env) => env.runAction('mindmap.autoLayout'),
  reset_view: (_, env) => env.runAction('view.reset'),
  set_title: setTitle,
  set_theme: setTheme,
  clear_board: (_, env) => env.store.getState().clearAll(),
};

const entry = <T>(table: Record<string, T>, action: string): T | undefined => (Object.hasOwn(table, action) ? table[action] : undefined);

/**
 * What an adding command adds (placed, with its ids), to be handed to `applyAdditions`; null for
 * every other command.
 */
export function agentAdditions(command: AgentCommand, env: AgentEnv): Addition[] | null {
  return entry(ADDING_ACTIONS, command.action)?.(command, env) ?? null;
}

/**
 * What a patching command lays over items, to be handed to `applyItemPatches`; null for every
 * other command.
 */
export function agentItemPatches(command: AgentCommand): ItemPatch[] | null {
  return command.action === 'update_item' ? updateItem(command) : null;
}

/** Runs one command; unknown actions do nothing. A promise when the action waits (for an image). */
export function runAgentCommand(command: AgentCommand, env: AgentEnv): void | Promise<void> {
  const additions = agentAdditions(command, env);
  if (additions) return env.store.getState().applyAdditions(additions);
  const patches = agentItemPatches(command);
  if (patches) return env.store.getState().applyItemPatches(patches);
  return entry(OTHER_ACTIONS, command.action)?.(command, env);
}
