# Every dependency comes from a Debian package.
find_package(Threads REQUIRED)
find_package(CURL REQUIRED)
find_package(JPEG REQUIRED)
find_package(PNG REQUIRED)
find_package(ZLIB REQUIRED)
find_package(Freetype REQUIRED)
find_package(pugixml REQUIRED)
# TLS for the socket.io client's wss connections.
find_package(OpenSSL REQUIRED)
# Boost.Beast (header-only) carries the socket.io client's WebSocket.
find_package(Boost 1.74 REQUIRED)
# SDL2: the desktop window only (and the renderer benchmark's peer); the
# engine never links it.
find_package(SDL2 REQUIRED)

# RapidJSON's config only sets an include directory; wrap it in a target.
find_package(RapidJSON CONFIG REQUIRED)
if(NOT TARGET zv::rapidjson)
  add_library(zv_rapidjson INTERFACE)
  target_include_directories(zv_rapidjson SYSTEM INTERFACE ${RAPIDJSON_INCLUDE_DIRS})
  # A failed RapidJSON assertion throws instead of aborting, so that text
  # from outside can never stop the game; the header comes before any of
  # RapidJSON's in every C++ source.
  target_compile_options(zv_rapidjson INTERFACE
    "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${PROJECT_SOURCE_DIR}/engine/base/RapidJsonAssert.h>")
  add_library(zv::rapidjson ALIAS zv_rapidjson)
endif()

if(ZV_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(ZV_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

# The loopback HTTPS server of the HTTP tests and benchmark: cpp-httplib,
# whose pkg-config file sets its TLS and compression switches, and OpenSSL
# for the throwaway certificates.
if(ZV_BUILD_TESTS OR ZV_BUILD_BENCH)
  find_package(OpenSSL REQUIRED)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
