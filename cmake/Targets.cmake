# Sources are picked up by folder so that adding a file needs no CMake edit.
# A folder with no sources yet still yields a valid (empty) library.
function(zv_sources out dir)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS
    "${dir}/*.cpp" "${dir}/*.c" "${dir}/*.h" "${dir}/*.hpp")
  list(FILTER found INCLUDE REGEX "\\.(cpp|c)$")
  if(NOT found)
    set(found "${PROJECT_SOURCE_DIR}/cmake/empty.cpp")
  endif()
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS "${dir}/*.h" "${dir}/*.hpp")
  set(${out} ${found} ${headers} PARENT_SCOPE)
endfunction()
