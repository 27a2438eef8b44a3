# The WebAssembly build with Debian's emscripten 3.1.6 (clang 14, libc++ 14). Included from
# the root only when ZX_WEB is on, before any target exists, so every target (GoogleTest's
# too) gets these flags.
#
# Debian ships emscripten's system libraries prebuilt in a frozen cache
# (/usr/share/emscripten/cache, FROZEN_CACHE in /usr/share/emscripten/.emscripten): a first
# build compiles, downloads and writes nothing there, for root and for any other user alike.
# The flip side: a flag that needs a library variant the cache lacks fails the link with
# "FROZEN_CACHE is set, but cache file is missing". So no emscripten ports (-sUSE_SDL=2 ...)
# and no -fwasm-exceptions; EM_CACHE must stay unset (an empty cache elsewhere is frozen too).

set(CMAKE_EXECUTABLE_SUFFIX ".js")

# Small over fast: a phone downloads the whole game before its first ride (the size check
# in web/CMakeLists.txt), and -Oz leaves the game's step well within a frame. -flto lets
# the link optimise across our libraries (a tenth off the WebAssembly, at some seconds of
# linking); Debian's frozen cache has emscripten's libraries built for it.
set(CMAKE_C_FLAGS_RELEASE "-Oz -flto -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-Oz -flto -DNDEBUG")

# Without -fexceptions emscripten compiles `throw` but never reaches a `catch`: a throw
# aborts the program. Reading a damaged save throws inside the JSON parser and must be caught.
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)

# clang 14 finds the coroutine machinery only in std::experimental (see
# engine/core/Coroutine.h) and says so at every coroutine; that is the toolchain we have.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)

# The Closure Compiler that minifies the page's script (`--closure 1`, web/CMakeLists.txt):
# Debian has none that this emscripten can use; tools/bootstrap installs the one of its own
# time from npm (package-lock.json).
set(ZX_CLOSURE_COMPILER
    ${PROJECT_SOURCE_DIR}/node_modules/google-closure-compiler-linux/compiler)
if(NOT EXISTS ${ZX_CLOSURE_COMPILER})
  message(WARNING "No Closure Compiler at ${ZX_CLOSURE_COMPILER} (tools/bootstrap installs "
                  "it): the page's script is not minified, and its size check may fail.")
  unset(ZX_CLOSURE_COMPILER)
endif()

# An optimised link runs emscripten's node scripts, which need Debian's node modules
# (acorn). Set it on the link command itself so that a bare `ninja -C build/web` works too.
set(zx_link_environment NODE_PATH=/usr/share/nodejs)
if(ZX_CLOSURE_COMPILER)
  list(APPEND zx_link_environment EM_CLOSURE_COMPILER=${ZX_CLOSURE_COMPILER})
endif()
set(CMAKE_C_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env ${zx_link_environment})
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env ${zx_link_environment})

# Makes `target` a program that runs under node on the real file system, like a native
# test program: `node target.js [--gtest_filter=...]`.
#   ENVIRONMENT=node            no browser or worker start-up code
#   NODERAWFS=1                 files are the host's own (temporary folders, rename, fsync)
#   EXIT_RUNTIME=1              returning from main runs static destructors and flushes
#                               output (without it a last line lacking '\n' is lost)
#   WASM_ASYNC_COMPILATION=0    load the .wasm with fs, not fetch(): node 18+ has a fetch()
#                               that cannot read file paths ("Failed to parse URL")
#   ASSERTIONS=1                runtime checks, among them a stack overflow check at exit
#   node-environment.js         the program sees the real environment (TMPDIR, HOME, GTEST_*)
function(zx_node_program target)
  set(preJs "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/node-environment.js")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sWASM_ASYNC_COMPILATION=0
    -sASSERTIONS=1 "SHELL:--pre-js ${preJs}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${preJs}")
endfunction()
