// Catches a rendering failure anywhere below it, records it under "korvo_last_crash" and shows the
// recovery card instead of a blank window. The store and the saved board are untouched.

import { Component, type ErrorInfo, type ReactNode } from 'react';
import { useEditorStore } from '../../store/store';
import { chromeMark } from '../../chromeMark';
import './recovery.css';

export const CRASH_KEY = 'korvo_last_crash';

interface State {
  error: Error | null;
}

function recordCrash(error: Error, info: ErrorInfo): void {
  try {
    localStorage.setItem(
      CRASH_KEY,
      JSON.stringify({ at: new Date().toISOString(), message: error.message, stack: error.stack ?? '', componentStack: info.componentStack ?? '' }),
    );
  } catch {
    // A full or refused storage must not stop the recovery card.
  }
}

export class CanvasErrorBoundary extends Component<{ children: ReactNode }, State> {
  state: State = { error: null };

  static getDerivedStateFromError(error: unknown): State {
    return { error: error instanceof Error ? error : new Error(String(error)) };
  }

  componentDidCatch(error: Error, info: ErrorInfo): void {
    console.error('[Korvo] Caught render error in CanvasErrorBoundary:', error, info.componentStack);
    recordCrash(error, info);
  }

  private resume = () => {
    useEditorStore.getState().resetInteraction();
    this.setState({ error: null });
  };

  render() {
    const { error } = this.state;
    if (!error) return this.props.children;
    return (
      <div className="recovery-screen" {...chromeMark}>
        <div className="recovery-card korvo-bar" role="alert">
          <h1>Canvas Recovered</h1>
          <p>Something interrupted the canvas view. Your board data is safe.</p>
          <pre className="recovery-message">{error.message || 'Unexpected rendering error'}</pre>
          <div className="recovery-buttons">
            <button type="button" className="recovery-primary" onClick={this.resume}>
              Resume Canvas
            </button>
            <button type="button" className="recovery-secondary" onClick={() => window.location.reload()}>
              Reload App
            </button>
          </div>
        </div>
      </div>
    );
  }
}
