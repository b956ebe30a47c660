# Cross build for 64-bit Windows with MinGW-w64 (Debian: apt-get install
# g++-mingw-w64-x86-64-posix):
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# The posix thread model of the compiler is the one whose C++ runtime has
# std::thread and std::mutex. A cross build leaves out the training run of
# the profile-guided build (it would run korvan.exe on the build host);
# korvan.exe is linked with -static and needs no DLL beside it
# (CMakeLists.txt).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KORVAN_MINGW_PREFIX x86_64-w64-mingw32)
find_program(CMAKE_CXX_COMPILER NAMES ${KORVAN_MINGW_PREFIX}-g++-posix ${KORVAN_MINGW_PREFIX}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${KORVAN_MINGW_PREFIX}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${KORVAN_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# nlohmann-json is header-only: the build host's copy serves the language
# server (CMakeLists.txt includes it through a directory of its own, so that
# no other header of /usr/include comes along).
if(EXISTS /usr/include/nlohmann/json.hpp)
  set(KORVAN_JSON_INCLUDE_DIR /usr/include CACHE PATH "Where nlohmann/json.hpp is")
endif()
