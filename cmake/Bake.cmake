# The game's data baked at build time (tools/DataBake.cpp) into GRIDGLOW_BAKED_DIR, laid out as
# assets/ is with ".bin" for ".json". The stage list is checked and solved as it is baked, so a
# bad list stops the build. The web build ships only these files; the native build keeps
# reading the JSON (designers edit it live) and its tests compare the two forms.
set(GRIDGLOW_BAKED_DIR "${CMAKE_BINARY_DIR}/baked" CACHE PATH "Where the baked data is written")
set(_bake_src "${CMAKE_SOURCE_DIR}/assets")
# The shipped JSON files kept as documents (the layout is one in memory too), by their path
# under assets/ without ".json"; the scene settings and the stage list have forms of their own.
set(GRIDGLOW_BAKED_DOCUMENTS scenes/interface settings/ads settings/links settings/reporting
    promo/VideoList)

if(NOT CMAKE_CROSSCOMPILING)
  add_executable(gridglow-bake ${CMAKE_SOURCE_DIR}/tools/DataBake.cpp)
  target_link_libraries(gridglow-bake PRIVATE gridglow_game)
  set(_bake_tool $<TARGET_FILE:gridglow-bake>)
  set(_bake_tool_dep gridglow-bake)
else()
  # A cross build (the web one) cannot run what it compiles: the tool, the rules it checks with
  # and the settings reader are built for this machine.
  set(GRIDGLOW_HOST_CXX "c++" CACHE STRING "The build machine's C++ compiler, for the data tools")
  set(_s ${CMAKE_SOURCE_DIR}/src)
  file(GLOB _bake_sources CONFIGURE_DEPENDS ${_s}/base/*.cpp ${_s}/stage/*.cpp
       ${_s}/board/solver/*.cpp)
  list(APPEND _bake_sources ${_s}/scenes/SceneSettings.cpp ${_s}/scenes/SceneSettingsBake.cpp
       ${_s}/platform/JsonMath.cpp ${_s}/platform/Ease.cpp ${_s}/platform/Math.cpp)
  file(GLOB _bake_headers CONFIGURE_DEPENDS ${_s}/base/*.h ${_s}/stage/*.h ${_s}/board/solver/*.h
       ${_s}/scenes/SceneSettings*.h ${_s}/platform/*.h)
  set(_bake_tool ${CMAKE_BINARY_DIR}/host/gridglow-bake)
  add_custom_command(OUTPUT ${_bake_tool}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/host
    COMMAND ${GRIDGLOW_HOST_CXX} -std=c++20 -O2 -I${_s} -DGLM_FORCE_SILENT_WARNINGS
            -DGLM_ENABLE_EXPERIMENTAL ${CMAKE_SOURCE_DIR}/tools/DataBake.cpp ${_bake_sources}
            -o ${_bake_tool}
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
list(APPEND GRIDGLOW_BAKED_FILES ${GRIDGLOW_BAKED_DIR}/scenes/game.bin)
add_custom_command(OUTPUT ${GRIDGLOW_BAKED_DIR}/scenes/game.bin
  COMMAND ${CMAKE_COMMAND} -E make_directory ${GRIDGLOW_BAKED_DIR}/scenes
  COMMAND ${_bake_tool} settings ${_bake_src}/scenes/game.json ${GRIDGLOW_BAKED_DIR}/scenes/game.bin
  DEPENDS ${_bake_tool_dep} ${_bake_src}/scenes/game.json
  COMMENT "Baking the scene settings")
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
