# Loaded with -DCMAKE_PROJECT_INCLUDE=... by scripts/package.sh for the zorvane-format that goes
# into the VS Code extension: it must run on machines without Debian's libraries, so libstdc++
# and libgcc are linked in (SimpleIni is compiled in already, with no converter).
function(zorvane_portable_server)
  target_link_options(zorvane-format PRIVATE -static-libstdc++ -static-libgcc)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL zorvane_portable_server)
