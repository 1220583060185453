# Sanitizer and fuzzing builds. Each needs a build folder of its own (the Makefile's test-asan,
# test-tsan and fuzz-ci use build-asan, build-tsan and build-fuzz); the flags go on every target,
# JUCE's modules included, so that a fault inside the framework on our behalf shows as well.
#
#   VELN_SANITIZE=address,undefined  AddressSanitizer (with LeakSanitizer) and UndefinedBehaviorSanitizer
#   VELN_TSAN=ON                      ThreadSanitizer (the same as VELN_SANITIZE=thread)
#   VELN_FUZZ=ON                      clang only: address and undefined with libFuzzer's coverage on
#                                     everything, and the fuzz targets in fuzz/
#
# Every report is fatal (-fno-sanitize-recover=all), so a test that provokes one fails.
# UndefinedBehaviorSanitizer also checks float-to-integer conversions that overflow (a NaN or a huge
# value turned into a table index), which g++ leaves out of "undefined". No check is left out,
# not even for JUCE: the whole suite, the plug-in through our host included, runs clean with the
# vptr check on. The fuzzing build leaves only the engine's construction out of libFuzzer's coverage
# (fuzz/construction.ignorelist).

set(VELN_SANITIZE "" CACHE STRING "Sanitizers for every target, comma-separated: address,undefined or thread")
option(VELN_TSAN "Build everything with ThreadSanitizer" OFF)
option(VELN_FUZZ "Build the libFuzzer targets in fuzz/ (clang), with address and undefined" OFF)

set(_veln_sanitizers ${VELN_SANITIZE})
string(REPLACE "," ";" _veln_sanitizers "${_veln_sanitizers}")
if(VELN_TSAN)
    list(APPEND _veln_sanitizers thread)
endif()
if(VELN_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "VELN_FUZZ needs clang (configure with CC=clang-14 CXX=clang++-14)")
    endif()
    list(APPEND _veln_sanitizers address undefined)
endif()
list(REMOVE_DUPLICATES _veln_sanitizers)

if("thread" IN_LIST _veln_sanitizers AND "address" IN_LIST _veln_sanitizers)
    message(FATAL_ERROR "ThreadSanitizer and AddressSanitizer cannot share a build")
endif()

if(_veln_sanitizers)
    set(_veln_checks ${_veln_sanitizers})
    if("undefined" IN_LIST _veln_checks)
        list(APPEND _veln_checks float-cast-overflow)
    endif()
    list(JOIN _veln_checks "," _veln_check_list)
    message(STATUS "Sanitizers: ${_veln_check_list}")

    set(VELN_SANITIZER_FLAGS -fsanitize=${_veln_check_list} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    # Line tables are enough for symbolised reports and keep JUCE's compile time down.
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        list(APPEND VELN_SANITIZER_FLAGS -gline-tables-only)
    else()
        list(APPEND VELN_SANITIZER_FLAGS -g1)
    endif()
    add_compile_options(${VELN_SANITIZER_FLAGS})
    add_link_options(-fsanitize=${_veln_check_list})
endif()

if(VELN_FUZZ)
    # Coverage for libFuzzer on every library; only the fuzz targets link libFuzzer's main.
    # The engine's construction is left out of the coverage, see the list.
    add_compile_options(-fsanitize=fuzzer-no-link
                        -fsanitize-coverage-ignorelist=${PROJECT_SOURCE_DIR}/fuzz/construction.ignorelist)
endif()
