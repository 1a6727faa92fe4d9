// Picking image files onto the board.

import { pageIntakeDeps } from '../intake/pageIntake';
import { handleFiles } from '../intake/imageIntake';
import { pickFiles } from './filePicker';
import { letter } from './keys';
import type { EditorAction } from './types';

export const imageActions: EditorAction[] = [
  {
    id: 'image.upload',
    label: 'Upload image',
    tooltip: 'Upload Image (I)',
    keys: [letter('i')],
    run: async () => handleFiles(await pickFiles('image/*', true), pageIntakeDeps),
  },
];
