# The fuzz targets' functions, one per parser of outside text. The libFuzzer programs of fuzz/ run them;
# in every build with tests, a replay program runs the seed corpus and the regression cases through
# them as CTest tests, so a fixed crash stays fixed in the GCC builds too.
if(NOT TARGET hw_fuzz_targets)
  set(fuzz_root ${HIGHWIRE_LAYER_ROOTS}/hw_fuzz_targets)
  file(MAKE_DIRECTORY ${fuzz_root})
  if(NOT EXISTS ${fuzz_root}/fuzz)
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/fuzz ${fuzz_root}/fuzz SYMBOLIC)
  endif()
  file(GLOB fuzz_target_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/targets/*.cpp)
  add_library(hw_fuzz_targets STATIC ${fuzz_target_sources})
  target_include_directories(hw_fuzz_targets PUBLIC ${fuzz_root})
  target_link_libraries(hw_fuzz_targets PUBLIC hw_content)

  # The targets' names: their corpus folders.
  file(GLOB fuzz_corpora LIST_DIRECTORIES true CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/fuzz/corpus
    ${CMAKE_SOURCE_DIR}/fuzz/corpus/*)
  set(HIGHWIRE_FUZZ_TARGETS ${fuzz_corpora})
endif()
