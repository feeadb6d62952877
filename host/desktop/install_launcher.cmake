# Run by `cmake --install`: the launcher link in the prefix's bin folder and the desktop entry,
# both naming the prefix given at install time. The variables come from host/CMakeLists.txt.

set(bin "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${OSTREL_INSTALL_BINDIR}")
file(RELATIVE_PATH target "/prefix/${OSTREL_INSTALL_BINDIR}" "/prefix/${OSTREL_INSTALL_DIR}/ostrel")
file(MAKE_DIRECTORY "${bin}")
file(REMOVE "${bin}/ostrel")
file(CREATE_LINK "${target}" "${bin}/ostrel" SYMBOLIC)
message(STATUS "Installing: ${bin}/ostrel -> ${target}")

# Exec holds the program's path quoted: inside the quotes \ " ` $ take a backslash, % doubles,
# and the whole value is then a desktop-entry string, whose backslashes double again.
set(program "${CMAKE_INSTALL_PREFIX}/${OSTREL_INSTALL_BINDIR}/ostrel")
string(REPLACE "\\" "\\\\" program "${program}")
foreach(special "\"" "`" "$")
  string(REPLACE "${special}" "\\${special}" program "${program}")
endforeach()
string(REPLACE "%" "%%" program "${program}")
string(REPLACE "\\" "\\\\" program "${program}")
set(OSTREL_DESKTOP_EXEC "\"${program}\"")

set(entry "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${OSTREL_INSTALL_DATADIR}/applications/${OSTREL_APP_ID}.desktop")
configure_file("${OSTREL_DESKTOP_TEMPLATE}" "${entry}" @ONLY)
message(STATUS "Installing: ${entry}")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${bin}/ostrel" "${entry}")
