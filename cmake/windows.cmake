# What the Windows build adds to the Linux one: the Windows API's version, and Wine, with a
# prefix of the build's own, to run the tests with.
add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX UNICODE _UNICODE _WIN32_WINNT=0x0A00)

set(BANKOLT_MINGW_RUNTIME_DIRS /usr/lib/gcc/x86_64-w64-mingw32/12-posix /usr/x86_64-w64-mingw32/lib)
set(BANKOLT_WINEPREFIX ${PROJECT_BINARY_DIR}/wineprefix)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env BANKOLT_WINEPREFIX=${BANKOLT_WINEPREFIX}
                                  ${PROJECT_SOURCE_DIR}/tests/windows/wine-run.sh)

# Programs without Qt carry the C and C++ runtimes in themselves: one file, copied anywhere.
function(bankolt_windows_standalone target)
  target_link_options(${target} PRIVATE -static)
endfunction()
