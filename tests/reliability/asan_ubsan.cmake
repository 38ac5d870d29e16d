# Initial cache (cmake -C) for a build of the whole program and its tests
# under AddressSanitizer (with LeakSanitizer) and UndefinedBehaviorSanitizer.
# gcc leaves float-to-integer overflow out of "undefined"; it is added here.
# Any undefined behaviour aborts the test that hit it instead of printing a
# note that nobody reads.
set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "")
set(GELMOR_BUILD_BENCH OFF CACHE BOOL "")
set(sanitize_flags "-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=undefined,float-cast-overflow -fno-omit-frame-pointer")
set(CMAKE_C_FLAGS "${sanitize_flags}" CACHE STRING "")
set(CMAKE_CXX_FLAGS "${sanitize_flags}" CACHE STRING "")
set(CMAKE_EXE_LINKER_FLAGS "${sanitize_flags}" CACHE STRING "")
set(CMAKE_SHARED_LINKER_FLAGS "${sanitize_flags}" CACHE STRING "")
