# The browser build's split between small and fast code: the whole program is compiled for size,
# except the source files under GRIDGLOW_WEB_SPEED_SOURCES (folders relative to the source tree),
# which are compiled for speed. Included before the targets; gridglow_web_speed_split() marks the
# fast files once every target exists. The split is chosen by the start-up figures of `make bench`.
set(GRIDGLOW_WEB_SPEED_SOURCES "" CACHE STRING
    "Source folders (relative to the source tree) compiled with -O2 in the browser build")

if(GRIDGLOW_WEB_SPEED_SOURCES)
  # One -Oz anywhere on the link line keeps the linker's whole-program passes at their smallest
  # (a later -O2 does not undo it), so the link is told -O2 alone and size is asked for file by
  # file: every file gets -Oz, the fast ones -O2 after it.
  string(REPLACE "-Oz" "" CMAKE_CXX_FLAGS_MINSIZEREL "${CMAKE_CXX_FLAGS_MINSIZEREL}")
  add_compile_options(-Oz)
  add_link_options(-O2)
endif()

function(gridglow_web_speed_split)
  if(NOT GRIDGLOW_WEB_SPEED_SOURCES)
    return()
  endif()
  get_property(dirs DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY SUBDIRECTORIES)
  set(targets "")
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(more DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    get_property(here DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    list(APPEND dirs ${more})
    list(APPEND targets ${here})
  endwhile()
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "STATIC_LIBRARY|EXECUTABLE")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(fast "")
    foreach(src IN LISTS sources)
      cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${source_dir} OUTPUT_VARIABLE file)
      cmake_path(RELATIVE_PATH file BASE_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE rel)
      foreach(prefix IN LISTS GRIDGLOW_WEB_SPEED_SOURCES)
        string(FIND "${rel}" "${prefix}" at)
        if(at EQUAL 0)
          list(APPEND fast ${file})
          break()
        endif()
      endforeach()
    endforeach()
    if(fast)
      # Later on the command line than the build type's -Oz, so it wins for these files.
      set_source_files_properties(${fast} TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS -O2)
    endif()
  endforeach()
endfunction()
