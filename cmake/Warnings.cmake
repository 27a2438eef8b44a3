# One warning set for all of our own targets. -Wshadow=local is g++'s; clang (the web
# build) does not know it and would warn about the flag in every file.
# Every preset builds with ZX_WERROR (CMakePresets.json, and tools/fuzz's build): a warning
# stops the build, so main stays at none, release included. g++ 12 sees overlapping copies in
# its own inlined string code once optimised: "x" + str warns (-Wrestrict, a false positive)
# where 'x' + str or str.append(...) does not, so write those.
option(ZX_WERROR "Treat the compiler's warnings as errors" OFF)

function(zx_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
    $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>
    $<$<BOOL:${ZX_WERROR}>:-Werror>)
endfunction()
