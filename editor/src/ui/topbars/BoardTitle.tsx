// The board title: a click turns it into a field. Each edit stores the name (trimmed, "Untitled"
// when empty) while the field keeps exactly what was typed; Enter or leaving the field closes it.

import { useState } from 'react';
import { useEditorStore } from '../../store/store';

export function BoardTitle() {
  const title = useEditorStore((state) => state.title);
  const [draft, setDraft] = useState<string | null>(null);

  if (draft === null) {
    return (
      <button type="button" id="boardTitle" className="board-title" title="Click to rename" onClick={() => setDraft(title)}>
        {title}
      </button>
    );
  }
  return (
    <input
      id="boardTitle"
      className="board-title-field"
      aria-label="Board title"
      autoFocus
      value={draft}
      size={Math.max(draft.length, 1)}
      onChange={(event) => {
        setDraft(event.target.value);
        useEditorStore.getState().setTitle(event.target.value);
      }}
      onKeyDown={(event) => {
        if (event.key === 'Enter') setDraft(null);
      }}
      onBlur={() => setDraft(null)}
    />
  );
}
