# The browser build with Debian's Emscripten: header-only libraries from /usr/include, and the
# link step that turns the game into gridglow.js + .wasm + .data beside our own page.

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

set(GRIDGLOW_WEB_SITE_DIR "${CMAKE_BINARY_DIR}/site" CACHE PATH
    "Folder that receives the page, the program and its data (what the dev server serves)")

find_program(GRIDGLOW_NODE node REQUIRED)
# Emscripten's own optimiser (Debian's binaryen), run again on the linked program.
find_program(GRIDGLOW_WASM_OPT wasm-opt REQUIRED)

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
  -sGL_TRACK_ERRORS=0 -sGL_POOL_TEMP_BUFFERS=0 -sGL_EMULATE_GLES_VERSION_STRING_FORMAT=0)

# Data shipped inside gridglow.data: the baked stage list, scene and build settings and
# cross-promotion list (cmake/Bake.cmake; no JSON), and the baked interface atlas (its preview
# picture stays out). The promotion's clips are not in it: they sit beside the page and are
# fetched when first played.
function(gridglow_web_data out_var)
  set(args)
  set(deps)
  foreach(f IN LISTS GRIDGLOW_BAKED_FILES)
    file(RELATIVE_PATH rel ${GRIDGLOW_BAKED_DIR} ${f})
    # A caller may ship another baked stage list (the bench's long one) in the game's place.
    if(rel STREQUAL "stages.bin" AND GRIDGLOW_WEB_STAGES)
      set(f ${GRIDGLOW_WEB_STAGES})
    endif()
    list(APPEND args "SHELL:--preload-file ${f}@/assets/${rel}")
    list(APPEND deps ${f})
  endforeach()
  if(DEFINED GRIDGLOW_FONT_DIR AND TARGET gridglow_font_atlas)
    foreach(f ui_atlas.r8 ui_atlas.bin)
      list(APPEND args "SHELL:--preload-file ${GRIDGLOW_FONT_DIR}/${f}@/assets/fonts/${f}")
      list(APPEND deps "${GRIDGLOW_FONT_DIR}/${f}")
    endforeach()
  endif()
  set(${out_var}_ARGS ${args} PARENT_SCOPE)
  set(${out_var}_DEPS ${deps} PARENT_SCOPE)
endfunction()

# Makes `target` the browser program: links the web backend and the test hooks the browser
# tests read, writes gridglow.{js,wasm,data} into the site folder and, after each link, lays out
# the page, manifest, icons and service worker stamped with a hash of the build.
function(gridglow_web_app target)
  gridglow_web_data(data)
  target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/apps/gridglow/web/TestHooks.cpp)
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME gridglow
    RUNTIME_OUTPUT_DIRECTORY "${GRIDGLOW_WEB_SITE_DIR}"
    LINK_DEPENDS "${data_DEPS}")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=16MB
    -sEXIT_RUNTIME=0
    -sEXPORTED_RUNTIME_METHODS=[]
    -sEXPORTED_FUNCTIONS=[_main]
    ${GRIDGLOW_WEB_SIZE_OPTIONS}
    ${data_ARGS})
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
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/assets/promo/clips
            ${GRIDGLOW_WEB_SITE_DIR}/promo/clips
    COMMAND ${GRIDGLOW_NODE} ${CMAKE_SOURCE_DIR}/web/build-site.mjs
            --src ${CMAKE_SOURCE_DIR}/web --out ${GRIDGLOW_WEB_SITE_DIR}
    COMMENT "Laying out the web site in ${GRIDGLOW_WEB_SITE_DIR}"
    VERBATIM)
endfunction()
