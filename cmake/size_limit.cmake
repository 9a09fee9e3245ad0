# cmake -DFILE=<program> -DLIMIT=<bytes> -P size_limit.cmake: fails when the program is larger.
file(SIZE "${FILE}" size)
if(size GREATER LIMIT)
  message(FATAL_ERROR "${FILE} is ${size} bytes, more than ${LIMIT}")
endif()
message(STATUS "${FILE} is ${size} bytes, at most ${LIMIT}")
