// The cursor of a running gesture, shown over the whole window by one element above everything. A
// class on the body with a rule for every element under it would do the same, but switching it
// restyles every element of the page, a long frame on a board with many items in view.

/** Shows the cursor named `cursor` everywhere until the returned function is called. */
export function showGestureCursor(cursor: string): () => void {
  const cover = document.createElement('div');
  cover.className = 'korvo-gesture-cursor';
  cover.style.cssText = `position:fixed;inset:0;z-index:2147483647;cursor:var(--korvo-cursor-${cursor}, ${cursor})`;
  document.body.appendChild(cover);
  return () => cover.remove();
}
