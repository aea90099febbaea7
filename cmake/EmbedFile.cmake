# cmake -DINPUT=<file> -DOUTPUT=<file.cpp> -DNAME=<function> -P EmbedFile.cmake
# Writes a C++ source whose function kestrix::resources::<NAME>() returns the file's bytes.
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE "${OUTPUT}"
"// Made by the build from ${NAME}'s file; do not edit.\n"
"#include <cstdint>\n#include <span>\n\n"
"namespace kestrix::resources {\n"
"namespace {\nconst uint8_t kBytes[] = {${bytes}};\n}  // namespace\n"
"std::span<const uint8_t> ${NAME}()\n{\n    return kBytes;\n}\n"
"}  // namespace kestrix::resources\n")
