// The dialog that walks through loading the browser extension: pick a browser, open its extensions
// page, open the extension folder, drop it in.

import { ArrowRight, FileJson, Folder } from 'lucide-react';
import { useEffect, useState } from 'react';
import { showToast } from '../../actions/toast';
import { invoke, nativePlatform } from '../../bridge';
import { DialogFrame } from '../dialogs/DialogFrame';
import type { DialogProps } from '../dialogs/DialogHost';
import { Tabs } from '../tabs/Tabs';
import { fileManagerName } from '../fileManagerName';
import { BROWSERS, EXTENSION_FOLDER, guessPlatform, type BrowserGuide } from './browsers';
import { useCopy } from './useCopy';
import './extensionDialog.css';

const BROWSER_TABS = BROWSERS.map((candidate) => ({
  id: candidate.id,
  content: (
    <>
      <strong>{candidate.name}</strong>
      <span>{candidate.subtitle}</span>
    </>
  ),
}));

function Illustration({ browser }: { browser: BrowserGuide }) {
  const firefox = !browser.developerMode;
  const label = firefox
    ? `Select manifest.json from ${EXTENSION_FOLDER} in Firefox`
    : `Drag ${EXTENSION_FOLDER} folder into ${browser.name} Extensions with Developer mode enabled`;
  return (
    <div className="ext-illustration" role="img" aria-label={label}>
      <div className="ext-window">
        <div className="ext-window-title">Finder / Explorer</div>
        <div className="ext-file is-highlighted">
          {firefox ? <FileJson size={16} /> : <Folder size={16} />}
          {firefox ? 'manifest.json' : EXTENSION_FOLDER}
        </div>
      </div>
      <div className="ext-arrow">
        <ArrowRight size={18} />
        <span>{firefox ? 'Select file' : 'Drag & drop'}</span>
      </div>
      <div className="ext-window">
        <div className="ext-window-title">{browser.page}</div>
        {browser.developerMode && (
          <div className="ext-devmode">
            Developer mode <span className="ext-switch" />
          </div>
        )}
        <div className="ext-drop">
          <strong>{firefox ? 'Load Temporary Add-on…' : 'Drop folder here'}</strong>
          <span>Connects to Korvo automatically</span>
        </div>
      </div>
    </div>
  );
}

export function ExtensionDialog({ onClose }: DialogProps) {
  const [browser, setBrowser] = useState(BROWSERS[0]);
  const [folder, setFolder] = useState(EXTENSION_FOLDER);
  const { copied, copy } = useCopy();
  const manager = fileManagerName(guessPlatform(nativePlatform(), navigator));
  const firefox = !browser.developerMode;

  useEffect(() => {
    invoke<string>('get_extension_folder_path').then(setFolder, () => undefined);
  }, []);

  const openFolder = async () => {
    try {
      setFolder(await invoke<string>('open_extension_folder'));
      showToast(`Opened ${EXTENSION_FOLDER} in ${manager}`);
    } catch {
      showToast(`Could not open ${manager}`);
    }
  };

  return (
    <DialogFrame
      label="Add Extension to Browser"
      heading="Add Extension"
      explanation="Save images from any site straight to your board."
      closeLabel="Close extension installer"
      onClose={onClose}
    >
      <Tabs
        label="Supported Browsers"
        className="ext-tabs"
        tabs={BROWSER_TABS}
        current={browser.id}
        onSelect={(id) => setBrowser(BROWSERS.find((candidate) => candidate.id === id) ?? BROWSERS[0])}
      />
      <p className={`ext-notice${browser.developerMode ? ' is-amber' : ''}`}>{browser.notice}</p>
      <Illustration browser={browser} />
      <ol className="ext-steps">
        <li>
          <span className="ext-step-number" />
          <div className="ext-step-text">
            <strong>Open {browser.page}</strong>
            <p>{firefox ? 'Click "Load Temporary Add-on…".' : 'Turn on Developer mode at the top-right.'}</p>
          </div>
          <button type="button" className="korvo-button ext-button" onClick={() => copy('url', browser.page, browser.page)}>
            {copied === 'url' ? 'Copied' : 'Copy URL'}
          </button>
        </li>
        <li>
          <span className="ext-step-number" />
          <div className="ext-step-text">
            <strong>Open the extension folder</strong>
            <code className="ext-path">{folder}</code>
          </div>
          <button type="button" className="korvo-button ext-button" onClick={() => copy('path', folder, 'extension path')}>
            {copied === 'path' ? 'Copied' : 'Copy'}
          </button>
          <button type="button" className="korvo-button is-accent ext-button" onClick={openFolder}>
            Open in {manager}
          </button>
        </li>
        <li>
          <span className="ext-step-number" />
          <div className="ext-step-text">
            <strong>{firefox ? 'Select manifest.json' : `Drag & drop into ${browser.name}`}</strong>
            <p>{browser.dropInstruction}</p>
          </div>
        </li>
      </ol>
    </DialogFrame>
  );
}
