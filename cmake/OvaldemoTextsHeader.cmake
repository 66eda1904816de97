# Turns a texts file (UTF-8, one named text a line) into a C header of Shift-JIS (code page 932) string
# literals, with the iconv command of the machine that builds. Run as a script:
#   cmake -DTEXTS=<texts file> -DHEADER=<header to write> -DICONV=<iconv> -P OvaldemoTextsHeader.cmake
# Each line "NAME [BYTES] "TEXT"" becomes
#   #define NAME "<the text's code page 932 bytes>"
#   #define NAME_UTF8 "<the text's UTF-8 bytes>"
# with every byte outside printable ASCII written as an octal escape, so the header is plain ASCII and
# means the same bytes to every compiler whatever its execution character set. BYTES, when given, is the
# length in code page 932 bytes that a layout relies on; any other length stops the build.
cmake_minimum_required(VERSION 3.17)

foreach(var TEXTS HEADER ICONV)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "OvaldemoTextsHeader.cmake: -D${var}=... is required")
  endif()
endforeach()

# The C literal of the bytes in hex (two digits a byte): printable ASCII as it is, everything else and the
# characters that escape or start trigraphs (\ " ?) as three octal digits.
function(texts_c_literal hex out)
  string(LENGTH "${hex}" n)
  set(lit "")
  set(i 0)
  while(i LESS n)
    string(SUBSTRING "${hex}" ${i} 2 hh)
    math(EXPR v "0x${hh}")
    if(v GREATER_EQUAL 32 AND v LESS 127 AND NOT v EQUAL 34 AND NOT v EQUAL 63 AND NOT v EQUAL 92)
      string(ASCII ${v} c)
      string(APPEND lit "${c}")
    else()
      math(EXPR d1 "${v} / 64")
      math(EXPR d2 "(${v} / 8) % 8")
      math(EXPR d3 "${v} % 8")
      string(APPEND lit "\\${d1}${d2}${d3}")
    endif()
    math(EXPR i "${i} + 2")
  endwhile()
  set(${out} "${lit}" PARENT_SCOPE)
endfunction()

file(READ "${TEXTS}" content)
get_filename_component(texts_name "${TEXTS}" NAME)
set(work "${HEADER}.work")
get_filename_component(header_name "${HEADER}" NAME)
string(MAKE_C_IDENTIFIER "${header_name}" guard)
string(TOUPPER "${guard}" guard)

set(body "")
set(names "")
set(errors "")
set(lineno 0)
# Walk the lines by position rather than as a CMake list, so that ; [ ] in a text stay what they are.
string(APPEND content "\n")
while(NOT content STREQUAL "")
  string(FIND "${content}" "\n" eol)
  string(SUBSTRING "${content}" 0 ${eol} line)
  math(EXPR next "${eol} + 1")
  string(SUBSTRING "${content}" ${next} -1 content)
  math(EXPR lineno "${lineno} + 1")
  string(REGEX REPLACE "\r$" "" line "${line}")
  if(line MATCHES "^[ \t]*(#.*)?$")
    continue()
  endif()
  set(where "${TEXTS}:${lineno}")
  if(NOT line MATCHES "^([A-Za-z_][A-Za-z0-9_]*)[ \t]+(([0-9]+)[ \t]+)?\"(.*)\"[ \t]*$")
    string(APPEND errors "${where}: expected NAME [BYTES] \"TEXT\"\n")
    continue()
  endif()
  set(name "${CMAKE_MATCH_1}")
  set(bytes "${CMAKE_MATCH_3}")
  set(text "${CMAKE_MATCH_4}")
  if(name IN_LIST names)
    string(APPEND errors "${where}: ${name} is named twice\n")
    continue()
  endif()
  list(APPEND names "${name}")

  file(WRITE "${work}.utf8" "${text}")
  execute_process(COMMAND "${ICONV}" -f UTF-8 -t CP932 INPUT_FILE "${work}.utf8" OUTPUT_FILE "${work}.sjis"
                  RESULT_VARIABLE status ERROR_VARIABLE iconv_error)
  if(NOT status EQUAL 0)
    string(STRIP "${iconv_error}" iconv_error)
    string(APPEND errors "${where}: ${name} has a character that code page 932 lacks (${iconv_error})\n")
    continue()
  endif()
  file(READ "${work}.utf8" utf8_hex HEX)
  file(READ "${work}.sjis" sjis_hex HEX)
  string(LENGTH "${sjis_hex}" sjis_length)
  math(EXPR sjis_length "${sjis_length} / 2")
  if(NOT bytes STREQUAL "" AND NOT bytes EQUAL sjis_length)
    string(APPEND errors "${where}: ${name} is ${sjis_length} bytes in Shift-JIS; its layout needs ${bytes}\n")
    continue()
  endif()
  texts_c_literal("${sjis_hex}" sjis_literal)
  texts_c_literal("${utf8_hex}" utf8_literal)
  string(REPLACE "*/" "* /" comment "${text}")
  string(APPEND body "/* \"${comment}\", ${sjis_length} bytes */\n"
                     "#define ${name} \"${sjis_literal}\"\n"
                     "#define ${name}_UTF8 \"${utf8_literal}\"\n")
endwhile()
file(REMOVE "${work}.utf8" "${work}.sjis")

if(NOT errors STREQUAL "")
  message(FATAL_ERROR "${errors}")
endif()
file(WRITE "${HEADER}"
     "/* Generated from ${texts_name} when the project is built; edit that file, not this one.\n"
     " * NAME is the text in code page 932 (Shift-JIS) bytes, NAME_UTF8 the same text in UTF-8. */\n"
     "#ifndef ${guard}\n#define ${guard}\n\n${body}\n#endif\n")
