// The one open side panel. The Inspiration Queue's content comes from image intake.

import type { ReactNode } from 'react';
import { useScreen } from '../../actions/screen';
import { useEditorStore } from '../../store/store';
import { LayersPanel } from './LayersPanel';
import { SettingsPanel } from './SettingsPanel';
import { SidePanel } from './SidePanel';

export function SidePanels({ queue }: { queue?: ReactNode }) {
  const panel = useScreen((state) => state.panel);
  const presenting = useEditorStore((state) => state.previewMode);
  if (presenting || panel === null) return null;
  if (panel === 'layers') return <LayersPanel />;
  if (panel === 'settings') return <SettingsPanel />;
  return (
    <SidePanel label="Queue panel" heading="Queue" closeLabel="Close queue">
      {queue}
    </SidePanel>
  );
}
