# drawsync: the results-feed library that the draw-notice worker loads at run
# time from database/ of the program folder. It links nothing of Luvaro; it
# compiles its own copies of the small helpers it needs (HTTP, text, the
# bounded read of a file with the folder lock, the mark of refused files and
# the error texts it depends on), and exports only
# CreateDLLForm (hidden visibility and a version script for what the standard
# library's templates would otherwise export).
add_library(drawsync SHARED
  ${fetcher_sources}
  ${CMAKE_SOURCE_DIR}/src/platform/http_client.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/text_codec.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/file_io.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/folder_lock.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/system_error_text.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/refused_files.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/platform_globals.cpp)
target_include_directories(drawsync PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(drawsync PRIVATE pugixml::pugixml CURL::libcurl Threads::Threads ${CMAKE_DL_LIBS})
set_target_properties(drawsync PROPERTIES
  PREFIX "lib"
  OUTPUT_NAME drawsync
  SUFFIX ".so"
  LIBRARY_OUTPUT_DIRECTORY ${LUVARO_PROGRAM_DIR}/database
  CXX_VISIBILITY_PRESET hidden
  VISIBILITY_INLINES_HIDDEN ON
  LINK_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/drawsync.map)
target_link_options(drawsync PRIVATE
  -Wl,--version-script=${CMAKE_CURRENT_LIST_DIR}/drawsync.map
  -Wl,--no-undefined)

# scripts/run builds the program: it gets the library with it.
add_dependencies(luvaro drawsync)

# The tests of the library and the fake libraries of the worker's tests are
# wired once the test executables exist, at the end of the top-level file.
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR}
  CALL include ${CMAKE_SOURCE_DIR}/tests/fetcher/drawsync_tests.cmake)
