# The browser build with Debian's Emscripten: header-only libraries from /usr/include, and the
# link step that turns the game into gridglow.js + .wasm beside our own page.

# Debian's nlohmann-json, GLM and stb headers; searched last, so Emscripten's own headers win.
add_compile_options("SHELL:-idirafter /usr/include")
# Smallest code: the download is what a player waits for. Link-time optimisation lets the
# linker drop and fold what no target path uses.
add_compile_options(-flto)
add_link_options(-flto)
# The web build catches no exceptions (a throw ends the program either way), so none are
# compiled: no unwinding code, and the JSON library stops at a fault without building messages.
add_compile_options(-fno-exceptions)
# Its clang 14 has coroutines only under std::experimental (see platform/Routine.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)
# Emscripten's toolchain confines find_path to its own sysroot; the stb headers are Debian's.
set(STB_INCLUDE_DIR /usr/include CACHE PATH "Where stb/ is found (Debian's libstb-dev)")
foreach(lib nlohmann_json::nlohmann_json glm::glm)
  if(NOT TARGET ${lib})
    add_library(${lib} INTERFACE IMPORTED)
  endif()
endforeach()

# The game reads its data from the preloaded package, mounted here.
set(GRIDGLOW_ASSET_DIR "/assets")
# ... in its baked form only (cmake/Bake.cmake).
add_compile_definitions(GRIDGLOW_BAKED_DATA=1)
# Preferences, events and the device id live in the browser's storage only: no file stores
# are linked (wasm -7.1 KB, JS -0.3 KB gzip).
add_compile_definitions(GRIDGLOW_NO_FILE_STORES=1)
# No file system either: the few files read before the first frame are inside the program, the
# rest are fetched into its in-memory files (base/MemoryFiles.h), so the loader carries none of
# the runtime's file system (JS -9 KB gzip) and the page fetches no data package.
add_compile_definitions(GRIDGLOW_MEMORY_FILES=1)
# The browser backend brings its own clock, zones and short dates (platform/app/web): the C
# library's zone database and locale dates are not linked.
add_compile_definitions(GRIDGLOW_NO_LIBC_TIME=1)

set(GRIDGLOW_WEB_SITE_DIR "${CMAKE_BINARY_DIR}/site" CACHE PATH
    "Folder that receives the page, the program and its data (what the dev server serves)")

find_program(GRIDGLOW_NODE node REQUIRED)
# Emscripten's own optimiser (Debian's binaryen), run again on the linked program.
find_program(GRIDGLOW_WASM_OPT wasm-opt REQUIRED)
# Debian's terser (node-terser), which shrinks the linker's JavaScript loader (web/minify-glue.mjs).
find_file(GRIDGLOW_TERSER bundle.min.cjs PATHS /usr/share/nodejs/terser/dist
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(GRIDGLOW_WEB_TEST_SITE_DIR "${CMAKE_BINARY_DIR}/test-site" CACHE PATH
    "Folder that receives the test site: the program with the browser tests' hooks (never shipped)")

# The loader reads only the settings the page's Module object passes (web/index.html): the code
# that would take any other goes (JS -0.2 KB gzip). A setting the page adds must be named here.
set(GRIDGLOW_WEB_MODULE_INPUTS
  "-sINCOMING_MODULE_JS_API=[canvas,print,printErr,onAbort,instantiateWasm,preRun]")
# Link settings that cut the download (gzip bytes each saved, measured on this build):
# emmalloc, the small allocator, instead of dlmalloc (wasm -2.9 KB); the browser's TextDecoder
# and no eval (JS -0.1 KB); no deferred fullscreen or pointer-lock requests, which the game never
# makes (-0.3 KB); and none of the GL layer's automatic extensions, prefixed extension names,
# error tracking, small-buffer pools or version-string rewriting, which the WebGL 2 renderer
# never asks for (-0.5 KB).
set(GRIDGLOW_WEB_SIZE_OPTIONS
  -sMALLOC=emmalloc
  -sTEXTDECODER=2 -sDYNAMIC_EXECUTION=0
  -sHTML5_SUPPORT_DEFERRING_USER_SENSITIVE_REQUESTS=0
  -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0 -sGL_EXTENSIONS_IN_PREFIXED_FORMAT=0
  -sGL_TRACK_ERRORS=0 -sGL_POOL_TEMP_BUFFERS=0 -sGL_EMULATE_GLES_VERSION_STRING_FORMAT=0
  ${GRIDGLOW_WEB_MODULE_INPUTS})

# Data shipped inside the program (web/embed-files.mjs): only what runs before the first frame,
# the baked build settings (cmake/Bake.cmake) the reporting library's start-up hook and the ad
# network read. Every other baked file, and the baked interface atlas, is site content (below),
# fetched while the splash shows. The promotion's clips are in neither: they sit beside the page
# and are fetched when first played.
set(GRIDGLOW_WEB_PRELOADED settings/ads.bin settings/reporting.bin)
# Adds to `target` a source that puts the preloaded files into its in-memory files before main.
function(gridglow_web_embed target)
  set(items)
  set(deps)
  foreach(f IN LISTS GRIDGLOW_BAKED_FILES)
    file(RELATIVE_PATH rel ${GRIDGLOW_BAKED_DIR} ${f})
    if(rel IN_LIST GRIDGLOW_WEB_PRELOADED)
      list(APPEND items "${GRIDGLOW_ASSET_DIR}/${rel}=${f}")
      list(APPEND deps ${f})
    endif()
  endforeach()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}-embedded.cpp)
  add_custom_command(OUTPUT ${out}
    COMMAND ${GRIDGLOW_NODE} ${CMAKE_SOURCE_DIR}/web/embed-files.mjs --out ${out} ${items}
    DEPENDS ${CMAKE_SOURCE_DIR}/web/embed-files.mjs ${deps}
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()

# The site's content files: what the game scene reads, fetched by the page from the site's data
# folder into the program's asset folder while the splash shows, and precached by the service
# worker for offline play. gridglow_web_content(NAME SOURCE [DEPENDS TARGET...]) puts SOURCE
# (a shipped or a generated file) in the site at data/NAME, which the program reads as
# ${GRIDGLOW_ASSET_DIR}/NAME; DEPENDS names the targets that make SOURCE. Callable from any
# folder: the list is read when the build files are generated.
add_custom_target(gridglow_web_content_files)
function(gridglow_web_content name source)
  cmake_parse_arguments(arg "" "" "DEPENDS" ${ARGN})
  set_property(TARGET gridglow_web_content_files APPEND PROPERTY
               GRIDGLOW_WEB_CONTENT "${name}=${source}")
  set_property(TARGET gridglow_web_content_files APPEND PROPERTY
               GRIDGLOW_WEB_CONTENT_SOURCES "${source}")
  if(arg_DEPENDS)
    add_dependencies(gridglow_web_content_files ${arg_DEPENDS})
  endif()
endfunction()

# The game scene's baked files (all but the preloaded ones) and the baked interface atlas, made
# once for every web program.
function(gridglow_web_game_content)
  get_property(done GLOBAL PROPERTY GRIDGLOW_WEB_GAME_CONTENT)
  if(done)
    return()
  endif()
  set_property(GLOBAL PROPERTY GRIDGLOW_WEB_GAME_CONTENT TRUE)
  foreach(f IN LISTS GRIDGLOW_BAKED_FILES)
    file(RELATIVE_PATH rel ${GRIDGLOW_BAKED_DIR} ${f})
    if(NOT rel IN_LIST GRIDGLOW_WEB_PRELOADED)
      gridglow_web_content(${rel} ${f} DEPENDS gridglow_baked_data)
    endif()
  endforeach()
  if(DEFINED GRIDGLOW_FONT_DIR AND TARGET gridglow_font_atlas)
    foreach(f ui_atlas.r8 ui_atlas.bin)
      gridglow_web_content(fonts/${f} ${GRIDGLOW_FONT_DIR}/${f} DEPENDS gridglow_font_atlas)
    endforeach()
  endif()
endfunction()

# Makes `target` the browser program: writes gridglow.{js,wasm} into the site folder
# GRIDGLOW_WEB_SITE_DIR and, after each link, shrinks the program and its loader and lays out the
# page, manifest, icons and service worker stamped with a hash of the build.
function(gridglow_web_app target)
  gridglow_web_embed(${target})
  set(minify ${CMAKE_SOURCE_DIR}/web/minify-glue.mjs)
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME gridglow
    RUNTIME_OUTPUT_DIRECTORY "${GRIDGLOW_WEB_SITE_DIR}"
    LINK_DEPENDS "${minify};${CMAKE_SOURCE_DIR}/web/no-files.js")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=16MB
    -sEXIT_RUNTIME=0
    -sEXPORTED_RUNTIME_METHODS=[]
    -sEXPORTED_FUNCTIONS=[_main]
    ${GRIDGLOW_WEB_SIZE_OPTIONS}
    -sFILESYSTEM=0 "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/no-files.js")
  if(TARGET gridglow_font_atlas)
    add_dependencies(${target} gridglow_font_atlas)
  endif()
  add_dependencies(${target} gridglow_baked_data)
  # Before the site is laid out: its stamp hashes the final program.
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${GRIDGLOW_WASM_OPT} -Oz --converge $<TARGET_FILE_DIR:${target}>/gridglow.wasm
            -o $<TARGET_FILE_DIR:${target}>/gridglow.wasm
    COMMENT "Shrinking gridglow.wasm until wasm-opt finds nothing more"
    VERBATIM)
  # A data package of an older build (the program once preloaded its first files) goes.
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E rm -f $<TARGET_FILE_DIR:${target}>/gridglow.data
    VERBATIM)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${GRIDGLOW_NODE} ${minify} --terser ${GRIDGLOW_TERSER}
            --file $<TARGET_FILE_DIR:${target}>/gridglow.js
    VERBATIM)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/assets/promo/clips
            ${GRIDGLOW_WEB_SITE_DIR}/promo/clips
    VERBATIM)
  # The site is laid out after each link and whenever a content file or the page changes. A
  # caller may ship another baked stage list (the bench's long one) in the game's place: a later
  # line of the list wins.
  gridglow_web_game_content()
  set(content_list "${CMAKE_CURRENT_BINARY_DIR}/${target}-content.txt")
  set(content "$<TARGET_PROPERTY:gridglow_web_content_files,GRIDGLOW_WEB_CONTENT>")
  set(own_content "")
  set(own_sources "")
  if(GRIDGLOW_WEB_STAGES)
    set(own_content "stages.bin=${GRIDGLOW_WEB_STAGES}\n")
    set(own_sources ${GRIDGLOW_WEB_STAGES})
  endif()
  file(GENERATE OUTPUT ${content_list} CONTENT "$<JOIN:${content},\n>\n${own_content}")
  file(GLOB page_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
  set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${target}-site.stamp")
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${GRIDGLOW_NODE} ${CMAKE_SOURCE_DIR}/web/build-site.mjs
            --src ${CMAKE_SOURCE_DIR}/web --out ${GRIDGLOW_WEB_SITE_DIR} --content ${content_list}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS $<TARGET_FILE:${target}> ${content_list} ${page_sources} ${own_sources}
            "$<TARGET_PROPERTY:gridglow_web_content_files,GRIDGLOW_WEB_CONTENT_SOURCES>"
    COMMENT "Laying out the web site in ${GRIDGLOW_WEB_SITE_DIR}"
    COMMAND_EXPAND_LISTS
    VERBATIM)
  get_target_property(on_demand ${target} EXCLUDE_FROM_ALL)
  if(on_demand)
    add_custom_target(${target}_site DEPENDS ${stamp})
  else()
    add_custom_target(${target}_site ALL DEPENDS ${stamp})
  endif()
  add_dependencies(${target}_site ${target} gridglow_web_content_files)
endfunction()

# Makes `target` the program of the test site GRIDGLOW_WEB_TEST_SITE_DIR: the shipped program
# `shipped` linked again from the same sources and libraries, with the hooks the browser tests
# read the game's state through (apps/gridglow/web/TestHooks.cpp), which players never download.
function(gridglow_web_test_app target shipped)
  get_target_property(sources ${shipped} SOURCES)
  get_target_property(source_dir ${shipped} SOURCE_DIR)
  list(TRANSFORM sources PREPEND "${source_dir}/" REGEX "^[^/]")
  get_target_property(libraries ${shipped} LINK_LIBRARIES)
  add_executable(${target} ${sources} ${CMAKE_SOURCE_DIR}/apps/gridglow/web/TestHooks.cpp)
  target_link_libraries(${target} PRIVATE ${libraries})
  set(GRIDGLOW_WEB_SITE_DIR ${GRIDGLOW_WEB_TEST_SITE_DIR})
  gridglow_web_app(${target})
endfunction()
