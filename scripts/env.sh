# Sourced by the scripts: puts a project-local Node.js first when setup installed one.
KORVO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ -x "$KORVO_ROOT/.tools/node/bin/node" ]; then
  export PATH="$KORVO_ROOT/.tools/node/bin:$PATH"
fi
KORVO_BUILD="${KORVO_BUILD:-$KORVO_ROOT/build}"
export KORVO_ROOT KORVO_BUILD
