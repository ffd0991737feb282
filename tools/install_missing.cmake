# Copies every file below FROM into TO unless TO already has it, so a build
# never overwrites the history or settings a user has changed.
file(GLOB_RECURSE files RELATIVE "${FROM}" "${FROM}/*")
foreach(f IN LISTS files)
  if(NOT EXISTS "${TO}/${f}")
    get_filename_component(dir "${TO}/${f}" DIRECTORY)
    file(MAKE_DIRECTORY "${dir}")
    file(COPY_FILE "${FROM}/${f}" "${TO}/${f}")
  endif()
endforeach()
