import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { App } from './App';
import './styles.css';
import { startEditor } from './startup';

const loaded = startEditor();

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <App loaded={loaded} />
  </StrictMode>,
);
