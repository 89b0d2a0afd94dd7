# Compiles the translator's text table (texts.tsv) into a C++ source with one constant TextRow per key.
#
#   cmake -DINPUT=texts.tsv -DOUTPUT=text_table.cpp -P generate_text_table.cmake
#
# The build fails, naming the line, on a row without exactly five columns, an empty key, a repeated key or an
# unknown escape, so that a broken edit never turns silently into English texts on screen.

cmake_minimum_required(VERSION 3.25)

if(NOT INPUT OR NOT OUTPUT)
  message(FATAL_ERROR "usage: cmake -DINPUT=<texts.tsv> -DOUTPUT=<file.cpp> -P ${CMAKE_CURRENT_LIST_FILE}")
endif()

file(READ "${INPUT}" content)

# CMake lists split on ";" and treat "[" "]" and "\" specially, so those bytes travel as control characters
# (which never occur in the table) until the row is written out.
string(ASCII 1 kSemicolon)
string(ASCII 2 kOpenBracket)
string(ASCII 3 kCloseBracket)
string(ASCII 4 kBackslash)
string(ASCII 5 kLiteralBackslash)
string(ASCII 6 kTab)
string(ASCII 7 kLineFeed)

# A UTF-8 byte-order mark and Windows line ends are what editors on other systems leave behind.
string(SUBSTRING "${content}" 0 3 head)
string(HEX "${head}" head)
if(head STREQUAL "efbbbf")
  string(SUBSTRING "${content}" 3 -1 content)
endif()
string(REPLACE "\r\n" "\n" content "${content}")
string(REPLACE ";" "${kSemicolon}" content "${content}")
string(REPLACE "[" "${kOpenBracket}" content "${content}")
string(REPLACE "]" "${kCloseBracket}" content "${content}")
string(REPLACE "\\" "${kBackslash}" content "${content}")
string(REPLACE "\n" ";" lines "${content}")

# Turns one field of the table into the body of a C++ string literal.
function(kv_field_to_literal field lineNumber outVar)
  set(text "${field}")
  string(REPLACE "${kBackslash}${kBackslash}" "${kLiteralBackslash}" text "${text}")
  string(REPLACE "${kBackslash}t" "${kTab}" text "${text}")
  string(REPLACE "${kBackslash}n" "${kLineFeed}" text "${text}")
  string(REPLACE "${kBackslash}s" " " text "${text}")
  string(FIND "${text}" "${kBackslash}" unknownEscape)
  if(NOT unknownEscape EQUAL -1)
    message(FATAL_ERROR "${INPUT}:${lineNumber}: unknown escape (allowed: \\t \\n \\\\ \\s)")
  endif()
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "${kLiteralBackslash}" "\\\\" text "${text}")
  string(REPLACE "${kTab}" "\\t" text "${text}")
  string(REPLACE "${kLineFeed}" "\\n" text "${text}")
  string(REPLACE "${kSemicolon}" ";" text "${text}")
  string(REPLACE "${kOpenBracket}" "[" text "${text}")
  string(REPLACE "${kCloseBracket}" "]" text "${text}")
  set(${outVar} "${text}" PARENT_SCOPE)
endfunction()

set(expectedHeader "English\tGerman\tSpanish\tFrench\tItalian")
set(headerSeen FALSE)
set(keys "")
set(rows "")
set(lineNumber 0)
foreach(line IN LISTS lines)
  math(EXPR lineNumber "${lineNumber} + 1")
  if(line STREQUAL "" OR line MATCHES "^#")
    continue()
  endif()
  if(NOT headerSeen)
    if(NOT line STREQUAL expectedHeader)
      message(FATAL_ERROR "${INPUT}:${lineNumber}: the first row must be the header: English, German, Spanish, "
                          "French, Italian, separated by tabs")
    endif()
    set(headerSeen TRUE)
    continue()
  endif()

  string(REPLACE "\t" ";" fields "${line}")
  list(LENGTH fields fieldCount)
  if(NOT fieldCount EQUAL 5)
    message(FATAL_ERROR "${INPUT}:${lineNumber}: ${fieldCount} columns, expected 5 separated by tabs")
  endif()
  list(GET fields 0 key)
  if(key STREQUAL "")
    message(FATAL_ERROR "${INPUT}:${lineNumber}: the English key is empty")
  endif()
  list(FIND keys "${key}" earlier)
  if(NOT earlier EQUAL -1)
    message(FATAL_ERROR "${INPUT}:${lineNumber}: the key appears twice")
  endif()
  list(APPEND keys "${key}")

  set(row "    {{")
  set(separator "")
  foreach(column RANGE 4)
    list(GET fields ${column} field)
    kv_field_to_literal("${field}" ${lineNumber} literal)
    string(APPEND row "${separator}\"${literal}\"")
    set(separator ", ")
  endforeach()
  string(APPEND row "}},\n")
  string(APPEND rows "${row}")
endforeach()

if(NOT headerSeen OR rows STREQUAL "")
  message(FATAL_ERROR "${INPUT}: no rows")
endif()

get_filename_component(inputName "${INPUT}" NAME)
set(source "// Generated from ${inputName} at build time: edit the table, not this file.
#include \"resources/text_table.h\"

namespace korvelin {
namespace {

constexpr TextRow kTextRows[] = {
${rows}};

}  // namespace

std::span<const TextRow> TextTable() { return kTextRows; }

}  // namespace korvelin
")

# Writing only on change keeps an unchanged table from recompiling its users.
set(previous "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" previous)
endif()
if(NOT previous STREQUAL source)
  file(WRITE "${OUTPUT}" "${source}")
endif()
