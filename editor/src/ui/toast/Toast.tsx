// The toast pill at the bottom right.

import { useToast } from '../../actions/toast';
import { chromeMark } from '../../chromeMark';
import './toast.css';

export function Toast() {
  const toast = useToast();
  if (!toast) return null;
  return (
    <div key={toast.serial} className="korvo-toast" role="status" aria-live="polite" {...chromeMark}>
      {toast.text}
    </div>
  );
}
