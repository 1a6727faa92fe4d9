// Shows the open dialog. Each feature hands in its own dialog component under its name; the
// component receives the function that closes it. A dialog may load on its first opening; nothing
// shows until it has.

import { Suspense, type ComponentType } from 'react';
import { screenStore, useScreen, type DialogName } from '../../actions/screen';

export interface DialogProps {
  onClose(): void;
}

export type DialogComponents = Partial<Record<DialogName, ComponentType<DialogProps>>>;

export function DialogHost({ dialogs }: { dialogs: DialogComponents }) {
  const open = useScreen((state) => state.dialog);
  const Dialog = open ? dialogs[open] : undefined;
  if (!open || !Dialog) return null;
  return (
    <Suspense fallback={null}>
      <Dialog onClose={() => screenStore.getState().closeDialog(open)} />
    </Suspense>
  );
}
