# ovaldemo_add_texts(<target> <texts file> [HEADER <name.h>])
#
# Gives <target> a header of Shift-JIS string literals made from a UTF-8 texts file when the target is
# built, so that an application keeps its Japanese texts readable and hands the library the bytes it
# shows. Each line of the texts file is
#   NAME [BYTES] "TEXT"
# and becomes the macros NAME (code page 932 bytes) and NAME_UTF8 (the text as written); BYTES, when
# given, is the Shift-JIS length a layout needs, checked when the header is made. Lines starting with #
# are comments. The header (by default the texts file's name with .h) is on <target>'s private include
# path: #include "<name.h>". Call it in the folder that defines <target>.
#
# The conversion runs the host's iconv through a CMake script, never a program of the build, so it works
# the same when cross-compiling.
include_guard(GLOBAL)

function(ovaldemo_add_texts target texts)
  cmake_parse_arguments(PARSE_ARGV 2 ARG "" "HEADER" "")
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "ovaldemo_add_texts: unexpected arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT TARGET ${target})
    message(FATAL_ERROR "ovaldemo_add_texts: ${target} is not a target")
  endif()
  # The host's iconv, also when a toolchain file confines the search to a target's root.
  find_program(OVALDEMO_ICONV iconv NO_CMAKE_FIND_ROOT_PATH)
  if(NOT OVALDEMO_ICONV)
    message(FATAL_ERROR "ovaldemo_add_texts: the iconv command is needed to convert texts to Shift-JIS")
  endif()
  get_filename_component(texts "${texts}" ABSOLUTE)
  if(NOT ARG_HEADER)
    get_filename_component(ARG_HEADER "${texts}" NAME_WE)
    set(ARG_HEADER "${ARG_HEADER}.h")
  endif()
  set(script "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/OvaldemoTextsHeader.cmake")
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_texts")
  set(header "${dir}/${ARG_HEADER}")
  add_custom_command(
    OUTPUT "${header}"
    COMMAND "${CMAKE_COMMAND}" "-DTEXTS=${texts}" "-DHEADER=${header}" "-DICONV=${OVALDEMO_ICONV}"
            -P "${script}"
    DEPENDS "${texts}" "${script}"
    COMMENT "Converting ${ARG_HEADER} to Shift-JIS for ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE "${header}")
  target_include_directories(${target} PRIVATE "${dir}")
endfunction()
