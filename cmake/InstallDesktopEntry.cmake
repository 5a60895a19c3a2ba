# Run by cmake --install (see Install.cmake): writes the menu entry with the
# installed program's full path, from the prefix given at install time, so
# that the desktop finds and starts the program also where its bin folder is
# not on PATH (/opt/arvinto, say). Takes ARVINTO_DESKTOP_TEMPLATE (the entry
# with Exec=arvinto and TryExec=arvinto), ARVINTO_DESKTOP_OUT (where the
# entry is written before it is installed), ARVINTO_BINDIR and
# ARVINTO_APPLICATIONS_DIR (both relative to the prefix, or absolute).
cmake_path(ABSOLUTE_PATH ARVINTO_BINDIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE OUTPUT_VARIABLE bindir)
cmake_path(ABSOLUTE_PATH ARVINTO_APPLICATIONS_DIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE
           OUTPUT_VARIABLE applications)
string(REGEX REPLACE "/$" "" bindir "${bindir}")
set(program "${bindir}/arvinto")

# A value of the entry's string type: backslash, newline, tab and carriage
# return written as escapes.
function(arvinto_desktop_string var text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  string(REPLACE "\t" "\\t" text "${text}")
  string(REPLACE "\r" "\\r" text "${text}")
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

# Exec takes the program as one argument: quoted where it holds a character
# the entry's command line reserves, with ", `, $ and \ escaped inside the
# quotes; % is doubled, since it starts a field code.
set(exec "${program}")
string(FIND "${exec}" "\\" backslash)
if(backslash GREATER_EQUAL 0 OR exec MATCHES "[ \t\n\"'><~|&;$*?#()`]")
  string(REPLACE "\\" "\\\\" exec "${exec}")
  string(REPLACE "\"" "\\\"" exec "${exec}")
  string(REPLACE "`" "\\`" exec "${exec}")
  string(REPLACE "$" "\\$" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
string(REPLACE "%" "%%" exec "${exec}")
arvinto_desktop_string(exec "${exec}")
arvinto_desktop_string(try_exec "${program}")

file(READ "${ARVINTO_DESKTOP_TEMPLATE}" entry)
foreach(key Exec TryExec)
  string(FIND "${entry}" "\n${key}=arvinto\n" at)
  if(at LESS 0)
    message(FATAL_ERROR "${ARVINTO_DESKTOP_TEMPLATE} has no line ${key}=arvinto")
  endif()
endforeach()
string(REPLACE "\nExec=arvinto\n" "\nExec=${exec}\n" entry "${entry}")
string(REPLACE "\nTryExec=arvinto\n" "\nTryExec=${try_exec}\n" entry "${entry}")
file(WRITE "${ARVINTO_DESKTOP_OUT}" "${entry}")
file(INSTALL DESTINATION "${applications}" TYPE FILE FILES "${ARVINTO_DESKTOP_OUT}")
