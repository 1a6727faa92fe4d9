import type { Swatch } from './palettes';
import './swatches.css';

export interface SwatchGridProps {
  swatches: readonly Swatch[];
  current: string;
  /** Accessible label of a swatch, from its name. */
  label(name: string): string;
  onChoose(value: string): void;
  /** Colour of the current swatch's dot; white unless given. Its ring is always white. */
  markColour?(value: string): string;
}

export function SwatchGrid({ swatches, current, label, onChoose, markColour }: SwatchGridProps) {
  const currentLower = current.toLowerCase();
  return (
    <div className="swatch-grid" role="group">
      {swatches.map(({ name, value }) => {
        const isCurrent = value.toLowerCase() === currentLower;
        const mark = markColour ? markColour(value) : '#ffffff';
        return (
          <button
            key={value}
            type="button"
            className={`swatch${isCurrent ? ' is-current' : ''}`}
            title={name}
            aria-label={label(name)}
            aria-pressed={isCurrent}
            style={{ background: value, ...(isCurrent ? { boxShadow: '0 0 0 2px #ffffff' } : {}) }}
            onClick={() => onChoose(value)}
          >
            {isCurrent && <span className="swatch__dot" style={{ background: mark }} />}
          </button>
        );
      })}
    </div>
  );
}
