# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (the POSIX threads flavour, which
# std::thread and Qt need), against the libraries scripts/windows-toolchain.sh builds.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(BANKOLT_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${BANKOLT_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${BANKOLT_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${BANKOLT_MINGW_TRIPLET}-windres)
set(CMAKE_STRIP ${BANKOLT_MINGW_TRIPLET}-strip)

# The built libraries: Qt, libjpeg-turbo and GoogleTest, each under its own versioned folder
# with a fixed link to it. BANKOLT_WINDOWS_SDK in the environment points elsewhere.
if(DEFINED ENV{BANKOLT_WINDOWS_SDK})
  set(BANKOLT_WINDOWS_SDK "$ENV{BANKOLT_WINDOWS_SDK}")
else()
  set(BANKOLT_WINDOWS_SDK /var/cache/bankolt-windows)
endif()
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${BANKOLT_MINGW_TRIPLET} ${BANKOLT_WINDOWS_SDK}/qt ${BANKOLT_WINDOWS_SDK}/jpeg
     ${BANKOLT_WINDOWS_SDK}/gtest)
# Nothing of the build machine's own libraries may end up in a Windows program; its programs
# (moc, rcc, uic of the host's Qt) are what the build runs.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

