# One warning set for all of our own targets. -Wshadow=local is g++'s; clang (the web
# build) does not know it and would warn about the flag in every file.
# Every preset builds with ZX_WERROR (CMakePresets.json, and tools/fuzz's build): a warning
# stops the build, so main stays at none. One exception: g++ 12 sees overlapping copies in
# its own inlined string code once optimised ("x" + str, -Wrestrict, a false positive); the
# places we had are written otherwise, and a new one shows but does not stop a release build.
option(ZX_WERROR "Treat the compiler's warnings as errors" OFF)

function(zx_warnings target)
  set(old_gnu $<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
    $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>
    $<$<BOOL:${ZX_WERROR}>:-Werror $<${old_gnu}:-Wno-error=restrict>>)
endfunction()
