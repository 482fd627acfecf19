# Every seed and every regression case of each fuzz target, replayed through the target as a test.
include(${CMAKE_SOURCE_DIR}/fuzz/fuzz_targets.cmake)
add_executable(highwire_fuzz_replay ${CMAKE_SOURCE_DIR}/fuzz/replay_main.cpp)
target_link_libraries(highwire_fuzz_replay PRIVATE hw_fuzz_targets)
foreach(target ${HIGHWIRE_FUZZ_TARGETS})
  add_test(NAME FuzzReplay.${target}
    COMMAND highwire_fuzz_replay ${target} ${CMAKE_SOURCE_DIR}/fuzz/corpus/${target}
      ${CMAKE_SOURCE_DIR}/fuzz/regressions/${target})
  set_tests_properties(FuzzReplay.${target} PROPERTIES TIMEOUT 300)
endforeach()
