# Installs the build into WORK/prefix, checks the prefix, builds HELLO against it twice (find_package, and
# the C compiler with pkg-config) and replays each program headless, comparing its transcript.
cmake_minimum_required(VERSION 3.25)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "failed (${status}): ${command}\n${out}")
  endif()
endfunction()

# The program replayed with the hello script (and the settings given); its exit status and transcript
# must be as expected.
function(replay program name)
  set(transcript ${WORK}/${name}-transcript.txt)
  file(REMOVE ${transcript})
  execute_process(COMMAND ${CMAKE_COMMAND} -E env RADUVOD_VIDEO=headless RADUVOD_INPUT=${HELLO}/session.txt
                          RADUVOD_TRANSCRIPT=${transcript} RADUVOD_LANG=ja ${ARGN} ${program}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: exit status ${status}\n${out}")
  endif()
  file(READ ${transcript} seen)
  file(READ ${EXPECTED} expected)
  if(NOT seen STREQUAL expected)
    message(FATAL_ERROR "${name}: the transcript differs from ${EXPECTED}:\n${seen}")
  endif()
  message(STATUS "${name}: replayed, transcript as expected")
endfunction()

file(REMOVE_RECURSE ${WORK})
set(prefix ${WORK}/prefix)
run(${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix})

# ---- what the prefix holds ----
foreach(file lib/libraduvod.so lib/libovaldemo_syslib.a lib/libovaldemo_main.a lib/pkgconfig/ovaldemo.pc
             lib/cmake/Ovaldemo/OvaldemoConfig.cmake lib/cmake/Ovaldemo/OvaldemoTexts.cmake
             include/ovaldemo/syslib/syslib.h include/ovaldemo/syslib/startup/startup.h
             include/ovaldemo/text/text.h include/ovaldemo/fit/fit.h)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "the prefix lacks ${file}")
  endif()
endforeach()
# Only public headers: none of the device's, none of the library's inner ones.
foreach(inner raduvod syslib/call.h syslib/state.h text/format.h)
  if(EXISTS ${prefix}/include/ovaldemo/${inner})
    message(FATAL_ERROR "the prefix holds ${inner}, which is not a public header")
  endif()
endforeach()
# Each public header stands alone and is C.
file(GLOB_RECURSE headers RELATIVE ${prefix}/include/ovaldemo ${prefix}/include/ovaldemo/*)
foreach(header IN LISTS headers)
  file(WRITE ${WORK}/alone.c "#include \"${header}\"\n")
  run(${CC} -std=c11 -Wall -Wextra -Werror -fsyntax-only -I${prefix}/include/ovaldemo ${WORK}/alone.c)
endforeach()
list(LENGTH headers count)
message(STATUS "${count} public headers, each compiled alone as C")

# ---- an application of one's own through find_package ----
run(${CMAKE_COMMAND} -S ${HELLO} -B ${WORK}/hello-build -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_C_COMPILER=${CC}
    -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_C_FLAGS=-Werror)
run(${CMAKE_COMMAND} --build ${WORK}/hello-build)
# The device is found through the run path that CMake gives the program.
replay(${WORK}/hello-build/hello find_package)

# ---- the same with pkg-config and the C compiler alone ----
if(PKG_CONFIG)
  set(ENV{PKG_CONFIG_PATH} ${prefix}/lib/pkgconfig)
  execute_process(COMMAND ${PKG_CONFIG} --cflags --libs ovaldemo OUTPUT_VARIABLE flags RESULT_VARIABLE status
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${PKG_CONFIG} --variable=texts_script ovaldemo OUTPUT_VARIABLE script
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT status EQUAL 0 OR NOT EXISTS "${script}")
    message(FATAL_ERROR "pkg-config does not know ovaldemo (${flags}) or its texts script (${script})")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  find_program(ICONV iconv REQUIRED)
  run(${CMAKE_COMMAND} -DTEXTS=${HELLO}/hello_texts.txt -DHEADER=${WORK}/pc/hello_texts.h -DICONV=${ICONV}
      -P ${script})
  run(${CC} -Wall -Wextra -Werror -I${WORK}/pc ${HELLO}/hello.c ${flags} -o ${WORK}/pc/hello)
  # A plain link records no run path: the device is found through LD_LIBRARY_PATH.
  replay(${WORK}/pc/hello pkg-config LD_LIBRARY_PATH=${prefix}/lib)
endif()
