// The Inspiration Queue's content: images gathered for later, added to the board with a click.

import { useEffect, useState } from 'react';
import { pickFiles } from '../../actions/filePicker';
import { showToast } from '../../actions/toast';
import { downscaleImage } from '../../intake/downscale';
import { addImageAt, viewCentre } from '../../intake/imageIntake';
import { acceptedFiles } from '../../intake/intakeRules';
import { pageIntakeDeps } from '../../intake/pageIntake';
import { queueStore, useQueue } from '../../intake/queueStore';
import './queuePanel.css';

const SHOWN = 40;

async function queueFiles(files: File[]): Promise<void> {
  for (const { file } of acceptedFiles(files)) {
    const src = await downscaleImage(file);
    // Duplicates and unreadable files are skipped without a message.
    if (src) queueStore.getState().queueImage(src);
  }
}

async function addToBoard(src: string): Promise<void> {
  if (await addImageAt(src, viewCentre(pageIntakeDeps), pageIntakeDeps)) showToast('Added image from queue');
}

export function QueuePanel() {
  const images = useQueue((state) => state.images);
  const [loading, setLoading] = useState(true);

  // The queue is read afresh each time the panel opens: clips may have arrived meanwhile.
  useEffect(() => {
    queueStore.getState().load();
    setLoading(false);
  }, []);

  const add = async () => {
    const files = await pickFiles('image/*', true);
    if (files.length === 0) return;
    setLoading(true);
    try {
      await queueFiles(files);
      showToast('Added images to queue');
    } finally {
      setLoading(false);
    }
  };

  return (
    <div className="queue-panel">
      <button type="button" className="queue-add" title="Add image file to queue" onClick={() => void add()}>
        Add
      </button>
      {loading ? (
        <div className="queue-grid" aria-busy="true">
          {[0, 1, 2, 3].map((slot) => (
            <span key={slot} className="queue-placeholder" />
          ))}
        </div>
      ) : images.length === 0 ? (
        <p className="queue-empty">
          Queue is empty.
          <br />
          Paste images or drag files into canvas!
        </p>
      ) : (
        <div className="queue-grid">
          {images.slice(0, SHOWN).map((src) => (
            <button key={src} type="button" className="queue-image" title="Click to add to board" onClick={() => void addToBoard(src)}>
              <img src={src} alt="" loading="lazy" draggable={false} />
            </button>
          ))}
        </div>
      )}
    </div>
  );
}
