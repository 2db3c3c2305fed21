# -DTANDOR_SANITIZE=ON builds everything (the game, its tests, the tools)
# with AddressSanitizer and UndefinedBehaviorSanitizer. Undefined behaviour
# stops the program rather than printing and going on, so a test cannot pass
# over it. Kept light so the whole suite builds and runs in CI time: -O1, no
# debug information (reports still name the functions), no benchmarks.
option(TANDOR_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(TANDOR_SANITIZE)
  set(TANDOR_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined
      -fno-omit-frame-pointer)
  add_compile_options(${TANDOR_SANITIZE_FLAGS} -O1 -g0)
  # g++ 12 at -O1 with the sanitizers warns of "maybe uninitialized" members
  # inside the standard library's own <regex>: a known false positive.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-maybe-uninitialized)
  endif()
  add_link_options(-fsanitize=address,undefined)
  set(CMAKE_DISABLE_FIND_PACKAGE_benchmark ON)
endif()

# -DTANDOR_FUZZ=ON (clang only) instruments everything for libFuzzer, with
# the same sanitizers; fuzz/CMakeLists.txt adds the fuzz programs.
option(TANDOR_FUZZ "Build the libFuzzer programs (clang)" OFF)
if(TANDOR_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TANDOR_FUZZ needs clang: CXX=clang++ cmake ...")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined
                      -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g1)
  add_link_options(-fsanitize=address,undefined)
  set(CMAKE_DISABLE_FIND_PACKAGE_benchmark ON)
endif()
