# Fails unless FILE has the SHA-256 digest EXPECTED: the number list is the one it is meant to be.
# Usage: cmake -DFILE=path -DEXPECTED=hex -P list_digest.cmake
file(SHA256 "${FILE}" actual)
if(NOT actual STREQUAL EXPECTED)
  message(FATAL_ERROR "${FILE}: SHA-256 ${actual}, expected ${EXPECTED}")
endif()
