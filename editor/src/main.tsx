import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { App } from './App';
import './styles.css';
import { startEditor } from './startup';
import { installCursors } from './ui/cursors/cursorArt';
import { installWindowGuards } from './ui/guards/windowGuards';
import { markStartup } from './startupMarks';

markStartup('script-evaluated');

installWindowGuards();
installCursors();
const loaded = startEditor();

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <App loaded={loaded} />
  </StrictMode>,
);
