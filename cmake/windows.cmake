# The Windows build (cross-built with cmake/mingw-w64.cmake, tested under Wine).
# No Boost here: the Windows side of platform/ uses Win32 and std::filesystem.
set(PARAMTRANS_PLATFORM windows)

# nlohmann/json is header only. Only its folder goes on the target's include
# path: the host's /usr/include holds glibc's headers, which break MinGW's.
set(PARAMTRANS_JSON_HEADERS /usr/include/nlohmann CACHE PATH "nlohmann/json's header folder")
set(PARAMTRANS_JSON_INCLUDE ${PROJECT_BINARY_DIR}/json-include)
file(MAKE_DIRECTORY ${PARAMTRANS_JSON_INCLUDE})
file(CREATE_LINK ${PARAMTRANS_JSON_HEADERS} ${PARAMTRANS_JSON_INCLUDE}/nlohmann SYMBOLIC)
add_library(paramtrans_json INTERFACE)
add_library(nlohmann_json::nlohmann_json ALIAS paramtrans_json)
target_include_directories(paramtrans_json SYSTEM INTERFACE ${PARAMTRANS_JSON_INCLUDE})

# Programs and DLLs side by side, so the folder runs as it is on a station;
# the DLLs are named paramtrans.dll and TeskFilelog.dll.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_SHARED_LIBRARY_PREFIX "")

# Our stand-in for the station's logging library: put(logFile, ...) and sync().
set(PARAMTRANS_LOG_SOURCES
  ${PROJECT_SOURCE_DIR}/platform/teskfilelog.cpp
  ${PROJECT_SOURCE_DIR}/platform/windows/log_file.cpp
  ${PROJECT_SOURCE_DIR}/platform/windows/local_time.cpp
  ${PROJECT_SOURCE_DIR}/platform/windows/file_io.cpp
  ${PROJECT_SOURCE_DIR}/platform/windows/wide_text.cpp)
add_library(TeskFilelog SHARED ${PARAMTRANS_LOG_SOURCES})
target_compile_definitions(TeskFilelog PRIVATE TESKFILELOG_BUILDING)
target_include_directories(TeskFilelog PUBLIC ${PROJECT_SOURCE_DIR}/include PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(TeskFilelog PRIVATE paramtrans_warnings)
# What paramtrans.dll does not contain itself but imports.
set(PARAMTRANS_SEPARATE_SOURCES
  ${PROJECT_SOURCE_DIR}/platform/teskfilelog.cpp ${PROJECT_SOURCE_DIR}/platform/windows/log_file.cpp)
set(PARAMTRANS_PLATFORM_LIBS TeskFilelog)

# Tests run under Wine, in a prefix of the build's own (made by scripts/windows.sh
# or on first use), so nothing depends on the home folder.
set(PARAMTRANS_WINEPREFIX ${PROJECT_BINARY_DIR}/wineprefix)
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR env WINEDEBUG=-all WINEPREFIX=${PARAMTRANS_WINEPREFIX} wine)
endif()
find_program(PARAMTRANS_OBJDUMP NAMES ${PARAMTRANS_MINGW_PREFIX}-objdump x86_64-w64-mingw32-objdump)
set(PARAMTRANS_LINUX_TOOL "" CACHE FILEPATH "The Linux build's tool, for the same-bytes test")
# Not given: the tool of the ci or the default preset's build, where one is built.
if(NOT PARAMTRANS_LINUX_TOOL)
  foreach(preset ci default)
    if(EXISTS ${PROJECT_SOURCE_DIR}/build/${preset}/tools/paramtrans)
      set(PARAMTRANS_LINUX_TOOL ${PROJECT_SOURCE_DIR}/build/${preset}/tools/paramtrans)
      message(STATUS "Same-bytes test against ${PARAMTRANS_LINUX_TOOL}")
      break()
    endif()
  endforeach()
endif()
