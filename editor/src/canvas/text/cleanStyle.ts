// Inline-style filtering for rich text: a short list of typographic properties with plain values.

const FORBIDDEN_FRAGMENTS = ['url(', 'expression(', 'javascript:', 'behavior:', '-moz-binding', '@import', '\\', '/*', '*/'];

const COLOUR = /^(?:[a-z]+|#[0-9a-f]{3,8}|(?:rgba?|hsla?)\([0-9,.\s%]*\))$/i;
const LENGTH = /^-?(?:\d+(?:\.\d*)?|\.\d+)(?:px|em|rem|%|pt)?$/i;
const TEXT_DECORATION = /^(?:none|underline|line-through|overline)(?:\s+(?:none|underline|line-through|overline))*$/i;

const VALUE_RULES: Record<string, RegExp> = {
  color: COLOUR,
  'background-color': COLOUR,
  'font-size': LENGTH,
  'line-height': LENGTH,
  'letter-spacing': LENGTH,
  'font-weight': /^(?:normal|bold|bolder|lighter|[1-9]00)$/i,
  'font-style': /^(?:normal|italic|oblique)$/i,
  'text-decoration': TEXT_DECORATION,
  'text-align': /^(?:left|right|center|justify|start|end)$/i,
  'font-family': /^[\p{L}\d\s,'"-]+$/u,
};

function acceptable(property: string, value: string): boolean {
  const rule = VALUE_RULES[property];
  if (!rule) return false;
  const lower = value.toLowerCase();
  if (FORBIDDEN_FRAGMENTS.some((fragment) => lower.includes(fragment))) return false;
  return rule.test(value);
}

/** Returns the surviving declarations joined with "; ", or the empty string when none survive. */
export function cleanStyle(style: string): string {
  const kept: string[] = [];
  for (const declaration of style.split(';')) {
    const colon = declaration.indexOf(':');
    if (colon < 0) continue;
    const property = declaration.slice(0, colon).trim().toLowerCase();
    const value = declaration.slice(colon + 1).trim();
    if (acceptable(property, value)) kept.push(`${property}: ${value}`);
  }
  return kept.join('; ');
}
