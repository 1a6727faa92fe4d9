# Sourced by the scripts: puts the project-local Node.js and its npm first when setup installed them.
KORVO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ -x "$KORVO_ROOT/.tools/node/bin/node" ]; then
  export PATH="$KORVO_ROOT/.tools/node/bin:$PATH"
fi
KORVO_BUILD="${KORVO_BUILD:-$KORVO_ROOT/build}"
export KORVO_ROOT KORVO_BUILD
