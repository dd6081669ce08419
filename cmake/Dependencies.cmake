# Every dependency comes from a Debian package.
find_package(Threads REQUIRED)
find_package(CURL REQUIRED)
find_package(JPEG REQUIRED)
find_package(PNG REQUIRED)
find_package(ZLIB REQUIRED)
find_package(Freetype REQUIRED)
find_package(pugixml REQUIRED)

# RapidJSON's config only sets an include directory; wrap it in a target.
find_package(RapidJSON CONFIG REQUIRED)
if(NOT TARGET zv::rapidjson)
  add_library(zv_rapidjson INTERFACE)
  target_include_directories(zv_rapidjson SYSTEM INTERFACE ${RAPIDJSON_INCLUDE_DIRS})
  add_library(zv::rapidjson ALIAS zv_rapidjson)
endif()

if(ZV_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(ZV_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
