# Loaded with -DCMAKE_PROJECT_INCLUDE=... by scripts/package.sh for the zorvane-format that goes
# into the VS Code extension: it must run on machines without Debian's libraries, so libstdc++
# and libgcc are linked in, and SimpleIni's narrow reader is compiled in instead of linking
# libsimpleini (and with it ICU).
function(zorvane_portable_server)
  target_sources(zorvane-format PRIVATE ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/SimpleIniNarrow.cpp)
  target_link_options(zorvane-format PRIVATE -static-libstdc++ -static-libgcc)
  get_target_property(links zorvane_settings INTERFACE_LINK_LIBRARIES)
  list(FILTER links EXCLUDE REGEX "SIMPLEINI")
  set_target_properties(zorvane_settings PROPERTIES INTERFACE_LINK_LIBRARIES "${links}")
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL zorvane_portable_server)
