# The header-only libraries of the Debian host for a cross build, without the rest of the host's
# /usr/include (whose C headers would shadow MinGW's), and GoogleTest built from its sources.
set(host_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${host_headers})
foreach(entry CLI nlohmann SimpleIni.h dtl)
  if(EXISTS /usr/include/${entry} AND NOT EXISTS ${host_headers}/${entry})
    file(CREATE_LINK /usr/include/${entry} ${host_headers}/${entry} SYMBOLIC)
  endif()
endforeach()

add_library(CLI11::CLI11 INTERFACE IMPORTED GLOBAL)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${host_headers})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${host_headers})
set(SIMPLEINI_INCLUDE_DIR ${host_headers} CACHE PATH "Folder of SimpleIni.h")
set(DTL_INCLUDE_DIR ${host_headers} CACHE PATH "Folder of dtl/dtl.hpp")

if(ZORVANE_TESTS AND NOT TARGET GTest::gtest_main)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endif()
