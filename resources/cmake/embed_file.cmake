# Turns one binary file into a C++ source that defines a byte array and a function returning it as a span.
# Run as: cmake -DINPUT=<file> -DOUTPUT=<file.cpp> -DFUNCTION=<name> -P embed_file.cmake
# The function is declared in resources/fonts.h, in namespace resources.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hexLength)
math(EXPR byteCount "${hexLength} / 2")
# 24 bytes a line keeps the generated file readable and the regex work small.
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){24})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
"// Generated from ${INPUT} by embed_file.cmake; do not edit.\n"
"#include \"resources/fonts.h\"\n\n"
"namespace resources {\n"
"namespace {\n"
"alignas(16) constexpr std::uint8_t kBytes[${byteCount}] = {\n${bytes}\n};\n"
"}  // namespace\n\n"
"std::span<const std::uint8_t> ${FUNCTION}() { return kBytes; }\n\n"
"}  // namespace resources\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
