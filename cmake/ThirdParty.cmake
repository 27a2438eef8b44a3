# Header-only libraries from Debian: GLM, nlohmann-json, stb.
# Natively they come through their CMake packages. The web toolchain must not see the
# whole of /usr/include, so it gets an include folder of our own holding only them.
add_library(zx_thirdparty INTERFACE)
if(ZX_WEB)
  set(zx_inc "${CMAKE_BINARY_DIR}/thirdparty-include")
  file(MAKE_DIRECTORY "${zx_inc}")
  foreach(lib glm nlohmann stb)
    if(NOT EXISTS "${zx_inc}/${lib}")
      file(CREATE_LINK "/usr/include/${lib}" "${zx_inc}/${lib}" SYMBOLIC)
    endif()
  endforeach()
  # stb is included by bare name (<stb_truetype.h>), as natively.
  target_include_directories(zx_thirdparty SYSTEM INTERFACE "${zx_inc}" "${zx_inc}/stb")
else()
  find_package(glm REQUIRED)
  find_package(nlohmann_json REQUIRED)
  target_link_libraries(zx_thirdparty INTERFACE glm::glm nlohmann_json::nlohmann_json)
  target_include_directories(zx_thirdparty SYSTEM INTERFACE /usr/include/stb)
endif()
target_compile_definitions(zx_thirdparty INTERFACE GLM_ENABLE_EXPERIMENTAL)

# GoogleTest from Debian's sources, built with our flags (sanitizers, web) everywhere.
function(zx_add_googletest)
  if(TARGET gtest)
    return()
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  if(ZX_WEB)
    set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  endif()
  add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
  # g++ 12 misreads GoogleTest's own "x" + str once optimised (-Wrestrict, a false positive):
  # the one warning of a release build, in a source that is not ours to rewrite.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(gtest PRIVATE -Wno-restrict)
  endif()
endfunction()
