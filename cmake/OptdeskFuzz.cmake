# optdesk_fuzz_target(NAME CORPUS DIR SOURCES... [LIBRARIES...]): a fuzz target in the fuzz/ folder
# beside what it exercises. Built with Clang it is a libFuzzer binary, run by hand:
#   cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang
#   cmake --build build-fuzz --target NAME
#   build-fuzz/.../NAME -max_total_time=600 NEW_CORPUS DIR
# Otherwise a plain driver replays the seed corpus with a few thousand deterministic mutations, and
# ctest runs that as NAME_smoke.
set(OPTDESK_FUZZ_DRIVER ${CMAKE_CURRENT_LIST_DIR}/fuzz_standalone_driver.cpp)

function(optdesk_fuzz_target name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "CORPUS" "SOURCES;LIBRARIES")
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES})
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  else()
    target_sources(${name} PRIVATE ${OPTDESK_FUZZ_DRIVER})
    add_test(NAME ${name}_smoke COMMAND ${name} -runs=3000 ${arg_CORPUS})
  endif()
endfunction()
