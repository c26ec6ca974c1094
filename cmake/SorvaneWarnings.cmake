# Warnings every target of ours is built with; sorvane_warnings(<target>).
function(sorvane_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
endfunction()

# Adds the named subfolders of the calling folder that have a CMakeLists.txt,
# so that a layer's tests or benchmarks appear as soon as their folder exists.
function(sorvane_add_existing_subdirs)
  foreach(dir IN LISTS ARGN)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
