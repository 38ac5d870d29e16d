# Initial cache for the fuzzing build (cmake -C): clang with coverage
# instrumentation for libFuzzer plus AddressSanitizer and
# UndefinedBehaviorSanitizer on every object, so the reader's own code is
# what the fuzzer explores. The fuzz target adds the libFuzzer main itself.
set(CMAKE_C_COMPILER clang CACHE STRING "")
set(CMAKE_CXX_COMPILER clang++ CACHE STRING "")
set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "")
set(GELMOR_FUZZ ON CACHE BOOL "Build the libFuzzer targets")
set(GELMOR_BUILD_BENCH OFF CACHE BOOL "")
set(fuzz_flags "-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer")
set(CMAKE_C_FLAGS "${fuzz_flags}" CACHE STRING "")
set(CMAKE_CXX_FLAGS "${fuzz_flags}" CACHE STRING "")
set(CMAKE_EXE_LINKER_FLAGS "-fsanitize=address,undefined" CACHE STRING "")
