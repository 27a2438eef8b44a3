# One warning set for all of our own targets. -Wshadow=local is g++'s; clang (the web
# build) does not know it and would warn about the flag in every file.
function(zx_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unused-parameter
    $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)
endfunction()
