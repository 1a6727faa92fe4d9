// Grid snapping, and delete or duplicate for the selection.

import { useAction } from '../useAction';
import { SidePanel } from './SidePanel';

export function SettingsPanel() {
  const snap = useAction('view.gridSnap', 'panel');
  const remove = useAction('edit.delete', 'panel');
  const duplicate = useAction('edit.duplicate', 'panel');
  return (
    <SidePanel label="Settings panel" heading="Settings" closeLabel="Close settings">
      <div className="settings-row">
        <label>
          <input type="checkbox" checked={snap.active} onChange={snap.run} />
          Snap to grid (G)
        </label>
      </div>
      <div className="settings-row">
        <span>Delete selected</span>
        <button type="button" className="korvo-button settings-button is-danger" disabled={!remove.enabled} onClick={remove.run}>
          Delete
        </button>
      </div>
      <div className="settings-row">
        <span>Duplicate (Ctrl+D)</span>
        <button type="button" className="korvo-button settings-button" disabled={!duplicate.enabled} onClick={duplicate.run}>
          Duplicate
        </button>
      </div>
    </SidePanel>
  );
}
