# What each library lets its dependants see. A library's headers are spelled from the
# repository's root ("engine/core/Object.h") everywhere, but the root itself is no include
# path: each library offers a folder of its own, build/PRESET/include/TARGET/, holding a link
# to each of its public headers and nothing else. So a file can include only what the
# libraries it links offer: game code that reached for a content header, or the renderer for
# a game header, does not compile. tools/check-layers reads the compiler's own record of
# every include as the second line of defence (a relative path, a header nobody compiles).
#
# Headers in a folder named internal/ are the library's own: its sources see them (through
# build/PRESET/include/TARGET-internal/), its dependants do not.
#
#   zx_headers(TARGET [FOLDERS folder...] [FILES header...] [EXCLUDE regex])
#     FOLDERS  every header below these folders of the repository
#     FILES    these headers (paths from the repository's root)
#     EXCLUDE  leaves out the headers that match (another target's part of a folder)
function(zx_headers target)
  cmake_parse_arguments(ARG "" "EXCLUDE" "FOLDERS;FILES" ${ARGN})
  set(headers ${ARG_FILES})
  foreach(folder ${ARG_FOLDERS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
         ${PROJECT_SOURCE_DIR}/${folder}/*.h ${PROJECT_SOURCE_DIR}/${folder}/*.hpp)
    list(APPEND headers ${found})
  endforeach()
  if(ARG_EXCLUDE)
    list(FILTER headers EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()

  set(public ${CMAKE_BINARY_DIR}/include/${target})
  set(own ${CMAKE_BINARY_DIR}/include/${target}-internal)
  # Made anew at every configure, so that a header moved or removed leaves no link behind.
  file(REMOVE_RECURSE ${public} ${own})
  file(MAKE_DIRECTORY ${public})
  foreach(header ${headers})
    if(header MATCHES "(^|/)internal/")
      set(link ${own}/${header})
    else()
      set(link ${public}/${header})
    endif()
    get_filename_component(folder ${link} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${header} ${link} SYMBOLIC)
  endforeach()

  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_include_directories(${target} PRIVATE ${public})
  else()
    target_include_directories(${target} PUBLIC ${public})
  endif()
  if(headers MATCHES "(^|;|/)internal/")
    target_include_directories(${target} PRIVATE ${own})
  endif()
endfunction()
