# The game's data baked at build time (tools/DataBake.cpp) into GRIDGLOW_BAKED_DIR, laid out as
# assets/ is with ".bin" for ".json". The stage list is checked and solved as it is baked, so a
# bad list stops the build. The web build ships only these files; the native build keeps
# reading the JSON (designers edit it live) and its tests compare the two forms.
set(GRIDGLOW_BAKED_DIR "${CMAKE_BINARY_DIR}/baked" CACHE PATH "Where the baked data is written")
set(_bake_src "${CMAKE_SOURCE_DIR}/assets")
# Every shipped JSON file but the stage list, by its path under assets/ without ".json".
set(GRIDGLOW_BAKED_DOCUMENTS scenes/game scenes/interface settings/ads settings/links
    settings/reporting promo/VideoList)

if(NOT CMAKE_CROSSCOMPILING)
  add_executable(gridglow-bake ${CMAKE_SOURCE_DIR}/tools/DataBake.cpp)
  target_link_libraries(gridglow-bake PRIVATE gridglow_rules)
  set(_bake_tool $<TARGET_FILE:gridglow-bake>)
  set(_bake_tool_dep gridglow-bake)
else()
  # A cross build (the web one) cannot run what it compiles: the tool and the rules it checks
  # with are built for this machine.
  set(GRIDGLOW_HOST_CXX "c++" CACHE STRING "The build machine's C++ compiler, for the data tools")
  file(GLOB _bake_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/base/*.cpp
       ${CMAKE_SOURCE_DIR}/src/stage/*.cpp ${CMAKE_SOURCE_DIR}/src/board/solver/*.cpp)
  file(GLOB _bake_headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/base/*.h
       ${CMAKE_SOURCE_DIR}/src/stage/*.h ${CMAKE_SOURCE_DIR}/src/board/solver/*.h)
  set(_bake_tool ${CMAKE_BINARY_DIR}/host/gridglow-bake)
  add_custom_command(OUTPUT ${_bake_tool}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/host
    COMMAND ${GRIDGLOW_HOST_CXX} -std=c++20 -O2 -I${CMAKE_SOURCE_DIR}/src
            ${CMAKE_SOURCE_DIR}/tools/DataBake.cpp ${_bake_sources} -o ${_bake_tool}
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/DataBake.cpp ${_bake_sources} ${_bake_headers}
    COMMENT "Building the data tool for the build machine")
  set(_bake_tool_dep ${_bake_tool})
endif()

set(GRIDGLOW_BAKED_FILES ${GRIDGLOW_BAKED_DIR}/stages.bin)
add_custom_command(OUTPUT ${GRIDGLOW_BAKED_DIR}/stages.bin
  COMMAND ${CMAKE_COMMAND} -E make_directory ${GRIDGLOW_BAKED_DIR}
  COMMAND ${_bake_tool} stages ${_bake_src}/stages.json ${GRIDGLOW_BAKED_DIR}/stages.bin
          --settings ${_bake_src}/scenes/game.json
  DEPENDS ${_bake_tool_dep} ${_bake_src}/stages.json ${_bake_src}/scenes/game.json
  COMMENT "Checking, solving and baking the stage list")
foreach(_doc IN LISTS GRIDGLOW_BAKED_DOCUMENTS)
  get_filename_component(_dir ${GRIDGLOW_BAKED_DIR}/${_doc} DIRECTORY)
  add_custom_command(OUTPUT ${GRIDGLOW_BAKED_DIR}/${_doc}.bin
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_dir}
    COMMAND ${_bake_tool} json ${_bake_src}/${_doc}.json ${GRIDGLOW_BAKED_DIR}/${_doc}.bin
    DEPENDS ${_bake_tool_dep} ${_bake_src}/${_doc}.json
    COMMENT "Baking ${_doc}.json")
  list(APPEND GRIDGLOW_BAKED_FILES ${GRIDGLOW_BAKED_DIR}/${_doc}.bin)
endforeach()
add_custom_target(gridglow_baked_data ALL DEPENDS ${GRIDGLOW_BAKED_FILES})
