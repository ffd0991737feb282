# Test wiring of drawsync, run at the end of the top-level CMakeLists.txt when
# the test executables exist (deferred from src/fetcher/drawsync.cmake).

# The library's own tests load the built library and list its exports.
if(TARGET test_fetcher)
  add_dependencies(test_fetcher drawsync)
  target_compile_definitions(test_fetcher PRIVATE
    LUVARO_DRAWSYNC_LIBRARY="$<TARGET_FILE:drawsync>"
    LUVARO_NM="${CMAKE_NM}")
endif()

# Fake libraries standing in for drawsync in the worker's tests.
set(fake_drawsync_dir ${CMAKE_BINARY_DIR}/tests/fake_drawsync)
set(fake_drawsync_targets)
foreach(kind IN ITEMS true false slow held no_export)
  string(TOUPPER ${kind} upper)
  if(kind STREQUAL "no_export")
    set(define FAKE_NO_EXPORT)
  else()
    set(define FAKE_ANSWER_${upper})
  endif()
  add_library(fake_drawsync_${kind} SHARED ${CMAKE_SOURCE_DIR}/tests/fetcher/fakes/fake_drawsync.cpp)
  target_compile_definitions(fake_drawsync_${kind} PRIVATE ${define})
  set_target_properties(fake_drawsync_${kind} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${fake_drawsync_dir}
    CXX_VISIBILITY_PRESET hidden)
  target_link_libraries(fake_drawsync_${kind} PRIVATE Threads::Threads)
  list(APPEND fake_drawsync_targets fake_drawsync_${kind})
endforeach()

# The walks of the window tests list what the whole process opens (the results
# library included): the open family the executable defines is the one every
# library of the process calls.
if(TARGET test_shell_ui)
  foreach(symbol IN ITEMS open open64 openat openat64 __open_2 __open64_2 __openat_2 __openat64_2 fopen fopen64)
    target_link_options(test_shell_ui PRIVATE "LINKER:--export-dynamic-symbol=${symbol}")
  endforeach()
  target_link_libraries(test_shell_ui PRIVATE ${CMAKE_DL_LIBS})
endif()

foreach(t IN ITEMS test_shell test_shell_ui)
  if(TARGET ${t})
    add_dependencies(${t} drawsync ${fake_drawsync_targets})
    target_compile_definitions(${t} PRIVATE
      LUVARO_DRAWSYNC_LIBRARY="$<TARGET_FILE:drawsync>"
      LUVARO_FAKE_DRAWSYNC_DIR="${fake_drawsync_dir}")
  endif()
endforeach()
