# The interface atlas: gridglow-fontbake bakes the characters the game's texts use (the interface
# layout's labels and clear words, and the texts the code draws, tools/code-texts.json) in DejaVu
# Sans Book and Bold, the built-in shapes and the interface's icons (from Font Awesome) into
# GRIDGLOW_FONT_DIR at build time; the font loader reads the files from there.
#
# GRIDGLOW_FONT_DIR is the one place the generated files live (ui_atlas.r8 and ui_atlas.bin, which
# the game loads, and for people ui_atlas.json and a ui_atlas.png preview). A web build ships the
# first two and tells the loader where they are with FontAtlas::SetDirectory.
set(GRIDGLOW_FONT_DIR "${CMAKE_BINARY_DIR}/fonts" CACHE PATH "Where the baked interface atlas is written")
set(GRIDGLOW_FONT_SOURCE_DIR "/usr/share/fonts/truetype/dejavu" CACHE PATH "Where DejaVu Sans is found")

set(_font_book "${GRIDGLOW_FONT_SOURCE_DIR}/DejaVuSans.ttf")
set(_font_bold "${GRIDGLOW_FONT_SOURCE_DIR}/DejaVuSans-Bold.ttf")
foreach(_font IN ITEMS ${_font_book} ${_font_bold})
  if(NOT EXISTS ${_font})
    message(FATAL_ERROR "${_font} is missing: scripts/install-deps installs fonts-dejavu-core")
  endif()
endforeach()
# Only the icons the interface draws are baked, each as a shape an image names as its sprite, in
# a box of 30 pixels (solid shapes keep their edges there) unless it names its own (NAME=HEX@BOX).
set(GRIDGLOW_ICON_FONT "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf" CACHE FILEPATH
  "The icon font the interface's icons come from")
if(NOT EXISTS ${GRIDGLOW_ICON_FONT})
  message(FATAL_ERROR "${GRIDGLOW_ICON_FONT} is missing: scripts/install-deps installs fonts-font-awesome")
endif()
set(_icons
  IconBack=f060       # arrow-left
  IconRestart=f01e    # repeat
  IconSettings=f013   # cog
  IconSkip=f051       # step-forward
  IconVideo=f03d      # video-camera
  IconFacebook=f09a
  IconInstagram=f16d
  IconYoutube=f16a    # youtube-play
  IconHand=f25a@56)   # hand-pointer-o: its fingers' thin lines break up in a smaller box
set(_icon_args --icon-font ${GRIDGLOW_ICON_FONT} --icon-box 30)
foreach(_icon IN LISTS _icons)
  list(APPEND _icon_args --icon ${_icon})
endforeach()

find_path(STB_INCLUDE_DIR stb/stb_truetype.h REQUIRED)

# The pixel height the glyphs are baked at and the texels their field reaches past an edge: at 20
# the largest text (the title, 150 on the 1080-wide canvas: about 160 pixels on a 390 x 844 phone
# at 3x) keeps its corners and counters as at 24 or 32, while 16 visibly rounds them off; a spread
# of 4 still smooths the smallest labels. Each step of size costs download (docs/fonts.md).
set(_font_size 20)
set(_font_spread 4)
set(_font_layout ${PROJECT_SOURCE_DIR}/assets/scenes/interface.json)
set(_font_texts ${PROJECT_SOURCE_DIR}/tools/code-texts.json)
set(_font_outputs ${GRIDGLOW_FONT_DIR}/ui_atlas.r8 ${GRIDGLOW_FONT_DIR}/ui_atlas.bin
  ${GRIDGLOW_FONT_DIR}/ui_atlas.json ${GRIDGLOW_FONT_DIR}/ui_atlas.png)
set(_font_args --out ${GRIDGLOW_FONT_DIR} --font Book=${_font_book} --font Bold=${_font_bold}
  --size ${_font_size} --spread ${_font_spread}
  --layout ${_font_layout} --words clearWords=clearText --texts ${_font_texts} ${_icon_args})
set(_font_tool_sources ${PROJECT_SOURCE_DIR}/tools/FontBake.cpp
  ${PROJECT_SOURCE_DIR}/tools/GlyphList.cpp ${PROJECT_SOURCE_DIR}/tools/BakedAtlas.cpp
  ${PROJECT_SOURCE_DIR}/src/platform/ui/AtlasFileFormat.cpp)

if(NOT CMAKE_CROSSCOMPILING)
  add_executable(gridglow-fontbake ${_font_tool_sources})
  target_include_directories(gridglow-fontbake PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_include_directories(gridglow-fontbake SYSTEM PRIVATE ${STB_INCLUDE_DIR})
  target_link_libraries(gridglow-fontbake PRIVATE nlohmann_json::nlohmann_json)
  set(_font_tool $<TARGET_FILE:gridglow-fontbake>)
  set(_font_tool_dep gridglow-fontbake)
else()
  # A cross build (the web one) cannot run what it compiles: build the tool for this machine.
  set(GRIDGLOW_HOST_CXX "c++" CACHE STRING "The build machine's C++ compiler, for the font tool")
  set(_font_tool ${CMAKE_BINARY_DIR}/host/gridglow-fontbake)
  add_custom_command(OUTPUT ${_font_tool}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/host
    COMMAND ${GRIDGLOW_HOST_CXX} -std=c++20 -O2 -I${PROJECT_SOURCE_DIR}/src
            -idirafter ${STB_INCLUDE_DIR} ${_font_tool_sources} -o ${_font_tool}
    DEPENDS ${_font_tool_sources} ${PROJECT_SOURCE_DIR}/tools/GlyphList.h
            ${PROJECT_SOURCE_DIR}/tools/BakedAtlas.h
            ${PROJECT_SOURCE_DIR}/src/platform/ui/AtlasFileFormat.h
    COMMENT "Building the font tool for the build machine")
  set(_font_tool_dep ${_font_tool})
endif()

add_custom_command(OUTPUT ${_font_outputs}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${GRIDGLOW_FONT_DIR}
  COMMAND ${_font_tool} ${_font_args}
  DEPENDS ${_font_tool_dep} ${_font_book} ${_font_bold} ${GRIDGLOW_ICON_FONT} ${_font_layout}
          ${_font_texts}
  COMMENT "Baking the interface atlas into ${GRIDGLOW_FONT_DIR}")
add_custom_target(gridglow_font_atlas ALL DEPENDS ${_font_outputs})
