# Cross build for 64-bit Windows with Debian's MinGW-w64 (posix thread model,
# so std::thread and std::mutex work).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PARAMTRANS_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${PARAMTRANS_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PARAMTRANS_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${PARAMTRANS_MINGW_PREFIX}-windres)

# Libraries and headers come from the target's root only; programs run on the host.
set(CMAKE_FIND_ROOT_PATH /usr/${PARAMTRANS_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C++ runtime, libgcc and winpthread linked in, so the DLLs and programs
# need nothing beside them that Windows does not have.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")
