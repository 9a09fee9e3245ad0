# cmake -DOBJDUMP=<objdump> -DFILE=<program> -P known_dlls.cmake: fails when the program
# imports a DLL that is not a KnownDLL. Windows maps KnownDLLs from the system folder whatever
# lies beside the program; any other import is looked for in the program's folder first, before
# the program's first line can say otherwise.
# The names under HKLM\System\CurrentControlSet\Control\Session Manager\KnownDLLs on Windows 10
# and 11, and ntdll, which every process maps first.
cmake_minimum_required(VERSION 3.25)
set(known
  advapi32 clbcatq combase comdlg32 coml2 difxapi gdi32 gdiplus imagehlp imm32 kernel32 msctf
  msvcrt normaliz nsi ole32 oleaut32 psapi rpcrt4 sechost setupapi shcore shell32 shlwapi user32
  wldap32 wow64 wow64cpu wow64win ws2_32 ntdll)

execute_process(COMMAND ${OBJDUMP} -p ${FILE} OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${OBJDUMP} could not read ${FILE}")
endif()
string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${dump}")
if(NOT imports)
  message(FATAL_ERROR "no imports found in ${FILE}")
endif()
set(dlls "")
set(others "")
foreach(line IN LISTS imports)
  string(REGEX REPLACE "DLL Name: " "" dll "${line}")
  string(TOLOWER "${dll}" dll)
  list(APPEND dlls "${dll}")
  string(REGEX REPLACE "\\.dll$" "" name "${dll}")
  if(NOT name IN_LIST known)
    list(APPEND others "${dll}")
  endif()
endforeach()
if(others)
  list(JOIN others ", " others)
  message(FATAL_ERROR "${FILE} imports what is not a KnownDLL: ${others}")
endif()
list(JOIN dlls ", " dlls)
message(STATUS "${FILE} imports KnownDLLs only: ${dlls}")
