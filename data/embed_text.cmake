# Turns a text file into `const char* const EmbeddedText_<NAME>[]` (one entry a line) and its count.
file(STRINGS ${IN} lines ENCODING UTF-8)
file(READ ${IN} raw)
string(REGEX REPLACE "\r" "" raw "${raw}")
string(REGEX REPLACE "\n$" "" raw "${raw}")
string(REPLACE "\\" "\\\\" raw "${raw}")
string(REPLACE "\"" "\\\"" raw "${raw}")
string(REPLACE "\n" "\",\n\"" raw "${raw}")
file(WRITE ${OUT} "// Generated from ${IN}; edit the text file.\n#include <cstddef>\nextern const char* const EmbeddedText_${NAME}[];\nextern const std::size_t EmbeddedTextLines_${NAME};\nconst char* const EmbeddedText_${NAME}[] = {\n\"${raw}\"\n};\nconst std::size_t EmbeddedTextLines_${NAME} = sizeof(EmbeddedText_${NAME}) / sizeof(EmbeddedText_${NAME}[0]);\n")
