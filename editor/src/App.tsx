// The editor's screen: the canvas with its layers, and the interface chrome around it.

import { lazy, useEffect, useLayoutEffect } from 'react';
import { bindImageIntake } from './intake/bindIntake';
import { pageIntakeDeps } from './intake/pageIntake';
import { pageActionContext } from './actions/context';
import { showToast } from './actions/toast';
import { AgentChannel } from './agents/AgentChannel';
import { CanvasRoot } from './canvas/CanvasRoot';
import { ConnectionLayer } from './canvas/connections/ConnectionLayer';
import { DrawingOverlay } from './canvas/drawing/DrawingOverlay';
import { startErasing } from './canvas/drawing/erasing';
import { ItemGesturesContext } from './canvas/items/itemGestures';
import { itemPresses } from './canvas/selection/itemPress';
import { startMarquee } from './canvas/selection/marquee';
import { MarqueeRect } from './canvas/selection/MarqueeRect';
import { SelectionOverlay } from './canvas/selection/SelectionOverlay';
import { markStartup } from './startupMarks';
import { useEditorStore } from './store/store';
import { AnnouncementBar } from './ui/announcements/AnnouncementBar';
import { BoardStatus } from './ui/BoardStatus';
import { CanvasCursor } from './ui/cursors/canvasCursor';
import { routeCanvasDoubleClick, routeCanvasMouseDown } from './ui/canvasPresses';
import { DialogHost } from './ui/dialogs/DialogHost';
import { QueuePanel } from './ui/queuePanel/QueuePanel';
import { Dock } from './ui/dock/Dock';
import { EmptyHint } from './ui/EmptyHint';
import { Mascot } from './ui/mascot/Mascot';
import { followMoods } from './ui/mascot/moodRules';
import { FocusTimer } from './ui/timer/FocusTimer';
import { ExitPresentButton } from './ui/ExitPresentButton';
import { SidePanels } from './ui/panels/SidePanels';
import { CanvasErrorBoundary } from './ui/recovery/CanvasErrorBoundary';
import { bindShortcuts } from './ui/shortcuts/bindShortcuts';
import { TextToolbar } from './ui/textToolbar/TextToolbar';
import { Toast } from './ui/toast/Toast';
import { TopBars } from './ui/topbars/TopBars';
import './ui/chrome.css';

// The dialogs load on their first opening: with the export writers they are a part of the script
// that start-up need not read.
const dialogs = {
  extension: lazy(() => import('./ui/extensionDialog/ExtensionDialog').then((module) => ({ default: module.ExtensionDialog }))),
  export: lazy(() => import('./ui/exportDialog/ExportDialog').then((module) => ({ default: module.ExportDialog }))),
  agent: lazy(() => import('./ui/agentDialog/AgentDialog').then((module) => ({ default: module.AgentDialog }))),
};

export interface AppProps {
  /** Settles when the board file has been loaded (or found absent). */
  loaded?: Promise<void>;
}

function Chrome({ loaded }: AppProps) {
  return (
    <>
      <CanvasCursor />
      <TopBars mascot={<Mascot />} timer={<FocusTimer />} />
      <AnnouncementBar />
      <Dock />
      <SidePanels queue={<QueuePanel />} />
      <TextToolbar />
      <ExitPresentButton />
      <Toast />
      <DialogHost dialogs={dialogs} />
      <AgentChannel loaded={loaded} />
      <BoardStatus loaded={loaded} />
    </>
  );
}

const itemGestures = itemPresses(showToast);
const canvasGestures = { marquee: startMarquee, erase: startErasing };

export function App({ loaded }: AppProps) {
  // Runs once the whole first render, chrome included, is in the document, before it is drawn.
  useLayoutEffect(() => markStartup('editor-rendered'), []);
  useEffect(() => bindShortcuts(pageActionContext), []);
  useEffect(() => bindImageIntake(pageIntakeDeps), []);
  useEffect(() => followMoods(useEditorStore), []);
  return (
    <CanvasErrorBoundary>
      <ItemGesturesContext.Provider value={itemGestures}>
        <CanvasRoot
          hint={<EmptyHint />}
          connectionLayer={<ConnectionLayer />}
          selectionOverlay={<SelectionOverlay />}
          drawingOverlay={
            <>
              <DrawingOverlay />
              <MarqueeRect />
            </>
          }
          chrome={<Chrome loaded={loaded} />}
          onBackgroundMouseDown={(event) => routeCanvasMouseDown(event, useEditorStore, canvasGestures)}
          onBackgroundDoubleClick={(event) => routeCanvasDoubleClick(event, useEditorStore)}
        />
      </ItemGesturesContext.Provider>
    </CanvasErrorBoundary>
  );
}
