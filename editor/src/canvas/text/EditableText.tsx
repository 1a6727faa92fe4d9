// The one in-place text editor of the canvas. Its content is written imperatively so that the caret
// survives store updates; React only renders the empty host element.

import {
  useEffect,
  useLayoutEffect,
  useRef,
  type ClipboardEvent,
  type CSSProperties,
  type FocusEvent,
  type KeyboardEvent,
  type MouseEvent,
} from 'react';
import { caretOffset, placeCaretAtEnd, placeCaretAtOffset, placeCaretFromPoint } from './caret';
import { cleanRichHtml } from './cleanHtml';
import { fixListDirections } from './listDirections';
import { applyListShortcut } from './listShortcuts';
import './editableText.css';

export interface EditableTextProps {
  value: string;
  /** Rich text to show instead of the value; cleaned before it is shown. */
  html?: string;
  editable: boolean;
  direction?: 'auto' | 'rtl';
  listShortcuts?: boolean;
  placeholder?: string;
  autoFocus?: boolean;
  itemId: string;
  className?: string;
  style?: CSSProperties;
  onInput(text: string, html: string): void;
  onCommit(text: string, html: string): void;
  /** Owner hook for a press that starts editing (a text item claims the editing target with it). */
  onEditableMouseDown?(event: MouseEvent<HTMLDivElement>): void;
  /** Set when the owner handles double-clicks itself; the block then keeps them from the canvas. */
  onDoubleClick?(event: MouseEvent<HTMLDivElement>): void;
}

/** The block's text as the user reads it, line breaks included. */
export function plainTextOf(block: HTMLElement): string {
  return typeof block.innerText === 'string' ? block.innerText : (block.textContent ?? '');
}

export function EditableText(props: EditableTextProps) {
  const ref = useRef<HTMLDivElement>(null);
  const lastReportedHtml = useRef<string | null>(null);
  // What the block shows, as last written or reported: plain text, or markup in a rich block (one
  // with list shortcuts, whose reports the owner stores as html). Reading it back from the DOM
  // would force a layout per block.
  const shownText = useRef<string | null>(null);
  const shownHtml = useRef<string | null>(null);
  const callbacks = useRef(props);
  callbacks.current = props;

  useLayoutEffect(() => {
    const block = ref.current!;
    if (props.html !== undefined) {
      if (props.html === lastReportedHtml.current) return;
      const cleaned = cleanRichHtml(props.html);
      shownHtml.current = cleaned;
      shownText.current = null;
      if (block.innerHTML === cleaned) return;
      rewrite(block, () => (block.innerHTML = cleaned));
    } else {
      // Markup on show while the stored content has none (an undo took it away) is stale too.
      if (shownText.current === props.value && shownHtml.current === null) return;
      shownText.current = props.value;
      shownHtml.current = null;
      lastReportedHtml.current = null;
      rewrite(block, () => (block.textContent = props.value));
    }
  }, [props.value, props.html]);

  useEffect(() => {
    const block = ref.current!;
    if (props.editable && props.autoFocus) {
      block.focus({ preventScroll: true });
      placeCaretAtEnd(block);
    } else if (!props.editable && block.ownerDocument.activeElement === block) {
      block.blur();
    }
  }, [props.editable, props.autoFocus]);

  const report = (block: HTMLElement) => {
    fixListDirections(block);
    const html = block.innerHTML;
    const text = plainTextOf(block);
    lastReportedHtml.current = html;
    shownText.current = text;
    shownHtml.current = callbacks.current.listShortcuts ? html : null;
    callbacks.current.onInput(text, html);
  };

  const onMouseDown = (event: MouseEvent<HTMLDivElement>) => {
    if (!props.editable || event.button !== 0) return;
    const block = event.currentTarget;
    event.stopPropagation();
    if (block.ownerDocument.activeElement === block) return;
    event.preventDefault();
    props.onEditableMouseDown?.(event);
    block.focus({ preventScroll: true });
    placeCaretFromPoint(block, event.clientX, event.clientY);
  };

  const onDoubleClick = (event: MouseEvent<HTMLDivElement>) => {
    if (props.editable) event.stopPropagation();
    else if (props.onDoubleClick) {
      event.stopPropagation();
      props.onDoubleClick(event);
    }
  };

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key === 'Escape') {
      event.preventDefault();
      event.stopPropagation();
      event.currentTarget.blur();
      return;
    }
    if (event.key === ' ' && props.listShortcuts && !event.ctrlKey && !event.metaKey && !event.altKey) {
      if (applyListShortcut(event.currentTarget)) {
        event.preventDefault();
        report(event.currentTarget);
      }
    }
  };

  const onPaste = (event: ClipboardEvent<HTMLDivElement>) => {
    if (!props.editable) return;
    // Pasted markup is cleaned like stored markup; plain blocks take only the text.
    event.preventDefault();
    event.stopPropagation();
    const html = props.listShortcuts ? event.clipboardData.getData('text/html') : '';
    const doc = event.currentTarget.ownerDocument;
    if (html) doc.execCommand('insertHTML', false, cleanRichHtml(html));
    else doc.execCommand('insertText', false, event.clipboardData.getData('text/plain'));
  };

  const onBlur = (event: FocusEvent<HTMLDivElement>) => {
    const block = event.currentTarget;
    fixListDirections(block);
    lastReportedHtml.current = null;
    callbacks.current.onCommit(plainTextOf(block), block.innerHTML);
  };

  return (
    <div
      ref={ref}
      className={`editable-text${props.className ? ` ${props.className}` : ''}`}
      style={props.style}
      contentEditable={props.editable}
      suppressContentEditableWarning
      spellCheck={false}
      dir={props.direction ?? 'auto'}
      role="textbox"
      aria-multiline="true"
      aria-label={props.placeholder}
      data-placeholder={props.placeholder}
      data-item-id={props.itemId}
      onMouseDown={onMouseDown}
      onDoubleClick={onDoubleClick}
      onKeyDown={onKeyDown}
      onPaste={onPaste}
      onInput={(event) => report(event.currentTarget)}
      onBlur={onBlur}
    />
  );
}

function rewrite(block: HTMLElement, write: () => void): void {
  const focused = block.ownerDocument.activeElement === block;
  const offset = focused ? caretOffset(block) : null;
  write();
  fixListDirections(block);
  if (focused) placeCaretAtOffset(block, offset ?? Number.MAX_SAFE_INTEGER);
}
