# The code page 932 tables of the Shift-JIS codec, generated at configure time from the build machine's
# iconv command. Only host tools run, so a cross build (the browser's) generates them the same way, and
# the program itself never converts through iconv.
#
#   ovaldemo_sjis_table(OUTPUT) writes the C++ fragment OUTPUT, two lists:
#     kDecodeTable  {code, code point} for every code of the code page that reads as one code point,
#                   ascending by code
#     kEncodeTable  {code point, code} for every code point of the Basic Multilingual Plane that iconv
#                   writes in the code page, with the code it writes, ascending by code point
#
# Each code (each code point) stands on a line of its own, tagged with its own number in hex written in
# the characters 0x30..0x3F (which every code page here keeps as they are), and one run of iconv -c
# converts every line. iconv -c drops what it cannot convert; of a two-byte code without a character it
# drops only the lead byte, and the trail byte then reads as its own one-byte character (or nothing), so
# a two-byte code whose line reads as a one-byte character (U+0000..U+007F, U+FF61..U+FF9F) has none.
# NUL cannot stand in a CMake text and the newline parts the lines: both read as themselves. A code
# point that iconv writes although no code reads as it (U+00A5 as 0x5C, U+301C as 0x8160, ...) keeps
# the code iconv writes. The code page has 9,795 codes; an iconv that reads another number of them
# stops the configuration.

set(OVALDEMO_SJIS_CODES 9795)

function(_sjis_iconv from to in out)
  execute_process(COMMAND "${OVALDEMO_ICONV}" -c -f ${from} -t ${to} "${in}" OUTPUT_FILE "${out}"
                  ERROR_VARIABLE error RESULT_VARIABLE status)
  # -c answers 1 when it dropped something, which it does here by design.
  if(NOT status MATCHES "^[01]$")
    message(FATAL_ERROR "iconv -f ${from} -t ${to} failed (${status}): ${error}")
  endif()
endfunction()

# An iconv output in hex, each of its groups of `width` digits followed by a comma, each line ended by x.
function(_sjis_read file width newline out)
  file(READ "${file}" hex HEX)
  string(REPEAT "." ${width} group)
  string(REGEX REPLACE "(${group})" "\\1," hex "${hex}")
  string(REPLACE "${newline}," "x" hex "${hex}")
  set(${out} "${hex}" PARENT_SCOPE)
endfunction()

# Every line of an iconv output has become an entry or nothing: no hex group is left.
function(_sjis_check_all_read text from)
  if(text MATCHES "[0-9a-f],[0-9a-f]|[0-9a-f],x")
    message(FATAL_ERROR "iconv -f ${from} wrote lines that are not one character")
  endif()
endfunction()

function(ovaldemo_sjis_table output)
  if(NOT "${CMAKE_CURRENT_FUNCTION_LIST_FILE}" IS_NEWER_THAN "${output}")
    return()  # written by an earlier configuration from this script
  endif()
  # The build machine's own iconv, also in a cross build.
  find_program(OVALDEMO_ICONV iconv REQUIRED NO_CMAKE_FIND_ROOT_PATH)
  set(work "${CMAKE_CURRENT_BINARY_DIR}/sjis_table")
  file(MAKE_DIRECTORY "${work}")
  string(ASCII 10 nl)

  # For every byte value h (two hex digits): byte_<h>, the byte, and tag_<h>, its tag of two characters.
  set(digits 0 1 2 3 4 5 6 7 8 9 a b c d e f)
  foreach(v RANGE 15)
    list(GET digits ${v} d)
    math(EXPR c "0x30 + ${v}")
    string(ASCII ${c} tag_${d})
  endforeach()
  foreach(hi IN LISTS digits)
    foreach(lo IN LISTS digits)
      math(EXPR v "0x${hi}${lo}")
      if(NOT v EQUAL 0)
        string(ASCII ${v} byte_${hi}${lo})
      endif()
      set(tag_${hi}${lo} "${tag_${hi}}${tag_${lo}}")
      list(APPEND bytes ${hi}${lo})
    endforeach()
  endforeach()
  list(SUBLIST bytes 64 63 trails)  # 0x40..0x7E
  list(SUBLIST bytes 128 125 more)  # 0x80..0xFC
  list(APPEND trails ${more})
  list(SUBLIST bytes 129 31 leads)  # 0x81..0x9F
  list(SUBLIST bytes 224 29 more)   # 0xE0..0xFC
  list(APPEND leads ${more})

  # ---- decoding: the one-byte codes, then every lead byte with every trail byte ----
  set(text "")
  foreach(b IN LISTS bytes)
    if(NOT b MATCHES "^(00|0a)$")
      string(APPEND text "${tag_00}${tag_${b}}${byte_${b}}${nl}")
    endif()
  endforeach()
  foreach(lead IN LISTS leads)
    set(row "")
    foreach(trail IN LISTS trails)
      string(APPEND row "${tag_${lead}}${tag_${trail}}${byte_${lead}}${byte_${trail}}${nl}")
    endforeach()
    string(APPEND text "${row}")
  endforeach()
  file(WRITE "${work}/codes.txt" "${text}")
  _sjis_iconv(CP932 UTF-32BE "${work}/codes.txt" "${work}/codes.utf32")
  _sjis_read("${work}/codes.utf32" 8 "0000000a" lines)
  set(tag "0000003(.),0000003(.),0000003(.),0000003(.),")
  # A two-byte code that reads as a one-byte character has none (see above); then every line of one code
  # point is an entry, and what is left has no code point.
  string(REGEX REPLACE "0000003[1-9a-f],0000003.,0000003.,0000003.,0000(00[0-7].|ff6[1-9a-f]|ff[78].|ff9.),x"
         "" lines "${lines}")
  string(REGEX REPLACE "${tag}0000(....),x" "{0x\\1\\2\\3\\4, 0x\\5},\n" lines "${lines}")
  string(REGEX REPLACE "${tag}[^x]*x" "" lines "${lines}")
  _sjis_check_all_read("${lines}" CP932)
  string(REGEX MATCHALL "{" entries "${lines}")
  list(LENGTH entries count)
  math(EXPR count "${count} + 2")  # NUL and the newline
  if(NOT count EQUAL OVALDEMO_SJIS_CODES)
    message(FATAL_ERROR "iconv (${OVALDEMO_ICONV}) reads ${count} codes of CP932, not ${OVALDEMO_SJIS_CODES}: "
                        "the Shift-JIS tables need an iconv with the whole code page (the GNU C library's)")
  endif()
  string(REPLACE "{0x000b," "{0x000a, 0x000a},\n{0x000b," lines "${lines}")
  set(decode "{0x0000, 0x0000},\n${lines}")

  # ---- encoding: every code point of the plane as UTF-8, one a line ----
  # A line of the code point h l (high and low byte) is its tag, then the UTF-8 bytes before the last,
  # which depend on h and on the top two bits (the quarter) of l, then the last byte, which depends on l
  # alone. So one template of 256 lines, with marks (made of byte 0x01, which no line holds) for the
  # high byte's tag and for the bytes of each quarter, gives every row of 256 code points.
  string(ASCII 1 mark)
  set(template "")
  foreach(l IN LISTS bytes)
    math(EXPR v "0x80 + (0x${l} & 0x3F)")
    string(ASCII ${v} last)
    math(EXPR q "0x${l} >> 6")
    string(APPEND template "${mark}h${mark}${tag_${l}}${mark}${q}${mark}${last}${nl}")
  endforeach()
  set(text "")
  foreach(l IN LISTS bytes)  # U+0001..U+007F but the newline: one byte each
    if(l MATCHES "^[0-7]" AND NOT l MATCHES "^(00|0a)$")
      string(APPEND text "${tag_00}${tag_${l}}${byte_${l}}${nl}")
    endif()
  endforeach()
  foreach(h IN LISTS bytes)
    if(h MATCHES "^d[89a-f]$")
      continue()  # surrogates
    endif()
    string(REPLACE "${mark}h${mark}" "${tag_${h}}" row "${template}")
    foreach(q RANGE 3)
      if(h MATCHES "^0[0-7]$")  # U+0080..U+07FF: two bytes, 110xxxxx 10xxxxxx
        math(EXPR v "0xC0 + (0x${h} << 2) + ${q}")
        string(ASCII ${v} head)
      else()  # U+0800..U+FFFF: three bytes, 1110xxxx 10xxxxxx 10xxxxxx
        math(EXPR v1 "0xE0 + (0x${h} >> 4)")
        math(EXPR v2 "0x80 + ((0x${h} & 0xF) << 2) + ${q}")
        string(ASCII ${v1} ${v2} head)
      endif()
      string(REPLACE "${mark}${q}${mark}" "${head}" row "${row}")
    endforeach()
    if(h STREQUAL "00")  # the one-byte code points are written above
      string(REGEX REPLACE "^([^${nl}]*${nl}){128}" "" row "${row}")
    endif()
    string(APPEND text "${row}")
  endforeach()
  file(WRITE "${work}/points.txt" "${text}")
  _sjis_iconv(UTF-8 CP932 "${work}/points.txt" "${work}/points.cp932")
  _sjis_read("${work}/points.cp932" 2 "0a" lines)
  set(tag "3(.),3(.),3(.),3(.),")
  string(REGEX REPLACE "${tag}(..),(..),x" "{0x\\1\\2\\3\\4, 0x\\5\\6},\n" lines "${lines}")
  string(REGEX REPLACE "${tag}(..),x" "{0x\\1\\2\\3\\4, 0x00\\5},\n" lines "${lines}")
  string(REGEX REPLACE "${tag}x" "" lines "${lines}")
  _sjis_check_all_read("${lines}" UTF-8)
  string(REPLACE "{0x000b," "{0x000a, 0x000a},\n{0x000b," lines "${lines}")
  set(encode "{0x0000, 0x0000},\n${lines}")
  string(REGEX MATCHALL "{" entries "${encode}")
  list(LENGTH entries n_encode)

  message(STATUS "Shift-JIS tables from ${OVALDEMO_ICONV}: ${count} codes, ${n_encode} code points")
  file(WRITE "${output}" "// Generated from the build machine's iconv by raduvod/core/sjis_table.cmake.\n"
       "constexpr Decoding kDecodeTable[] = {\n${decode}};\nconstexpr Encoding kEncodeTable[] = {\n${encode}};\n")
endfunction()
