# Run by `cmake --install`: writes the desktop entry into the install tree with
# Exec the installed program's path. Set before: QEL_ENTRY_TEMPLATE, QEL_ENTRY_NAME,
# QEL_BINDIR, QEL_DATADIR; CMAKE_INSTALL_PREFIX is the prefix of this install.
set(program "${QEL_BINDIR}/qel-viewer")
cmake_path(ABSOLUTE_PATH program BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}")
if(program MATCHES "[\n\r]")
  message(FATAL_ERROR "A desktop entry cannot start a program whose path holds a line break: ${program}")
endif()
# The entry's Exec rules: a percent sign is written twice; a path holding a
# reserved character goes in double quotes, with ", `, $ and \ escaped by a
# backslash inside them; and every backslash of the value is doubled once more.
string(REPLACE "%" "%%" program "${program}")
if(program MATCHES "[ \t\"'\\\\<>~|&;$*?#()`]")
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" program "${program}")
  set(program "\"${program}\"")
endif()
string(REPLACE "\\" "\\\\" program "${program}")

# The manifest names the file without DESTDIR, as for every other installed file.
set(entry "${CMAKE_INSTALL_PREFIX}/${QEL_DATADIR}/applications/${QEL_ENTRY_NAME}")
message(STATUS "Installing: $ENV{DESTDIR}${entry}")
configure_file("${QEL_ENTRY_TEMPLATE}" "$ENV{DESTDIR}${entry}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
