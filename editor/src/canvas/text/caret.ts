// Caret positions inside an editable block, counted in characters of the block's text.

/** Character offset of the caret inside the block, or null when the selection lies elsewhere. */
export function caretOffset(block: HTMLElement): number | null {
  const selection = block.ownerDocument.getSelection();
  if (!selection || selection.rangeCount === 0) return null;
  const range = selection.getRangeAt(0);
  if (!block.contains(range.endContainer)) return null;
  const before = block.ownerDocument.createRange();
  before.selectNodeContents(block);
  before.setEnd(range.endContainer, range.endOffset);
  return before.toString().length;
}

/** Puts a collapsed caret at the given character offset; an offset past the end lands at the end. */
export function placeCaretAtOffset(block: HTMLElement, offset: number): void {
  const doc = block.ownerDocument;
  const walker = doc.createTreeWalker(block, NodeFilter.SHOW_TEXT);
  let remaining = Math.max(0, offset);
  for (let node = walker.nextNode() as Text | null; node; node = walker.nextNode() as Text | null) {
    if (remaining <= node.data.length) {
      collapseAt(block, node, remaining);
      return;
    }
    remaining -= node.data.length;
  }
  placeCaretAtEnd(block);
}

export function placeCaretAtEnd(block: HTMLElement): void {
  const range = block.ownerDocument.createRange();
  range.selectNodeContents(block);
  range.collapse(false);
  applyRange(block, range);
}

export function collapseAt(block: HTMLElement, node: Node, offset: number): void {
  const range = block.ownerDocument.createRange();
  range.setStart(node, offset);
  range.collapse(true);
  applyRange(block, range);
}

type CaretDocument = Document & {
  caretPositionFromPoint?: (x: number, y: number) => { offsetNode: Node; offset: number } | null;
  caretRangeFromPoint?: (x: number, y: number) => Range | null;
};

/** Places the caret at the character under a client point; at the end when the engine finds none. */
export function placeCaretFromPoint(block: HTMLElement, clientX: number, clientY: number): void {
  const doc = block.ownerDocument as CaretDocument;
  const position = doc.caretPositionFromPoint?.(clientX, clientY);
  if (position && block.contains(position.offsetNode)) {
    collapseAt(block, position.offsetNode, position.offset);
    return;
  }
  const range = doc.caretRangeFromPoint?.(clientX, clientY);
  if (range && block.contains(range.startContainer)) {
    collapseAt(block, range.startContainer, range.startOffset);
    return;
  }
  placeCaretAtEnd(block);
}

function applyRange(block: HTMLElement, range: Range): void {
  const selection = block.ownerDocument.getSelection();
  if (!selection) return;
  selection.removeAllRanges();
  selection.addRange(range);
}
