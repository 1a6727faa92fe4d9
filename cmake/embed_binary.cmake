# Writes a C++ source defining `SYMBOL` (std::span<const unsigned char>) with the bytes of INPUT.
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE "${OUTPUT}"
  "// Generated at build time.\n#include <span>\nnamespace korvo::artwork {\n"
  "namespace { const unsigned char bytes[] = {${bytes}}; }\n"
  "extern const std::span<const unsigned char> ${SYMBOL}(bytes, sizeof(bytes));\n}\n")
