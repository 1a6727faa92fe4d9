// The canvas's virtual mount, for layers that draw within what it keeps drawn (see virtualMount.ts).
// Outside a canvas there is none, and such a layer draws everything.

import { createContext } from 'react';
import type { VirtualMount } from './virtualMount';

export const VirtualMountContext = createContext<VirtualMount | null>(null);
