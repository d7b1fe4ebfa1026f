# The Windows test suite: GoogleTest built for the target from Debian's
# sources, every test run under Wine (CMAKE_CROSSCOMPILING_EMULATOR).
#
# Left out here, with tests/posix/ (each has its Windows form where one exists):
# - json_file_posix_test.cpp: permission bits (the Windows save keeps a target's
#   attributes through ReplaceFileW instead) and a write cut short by
#   RLIMIT_FSIZE (no such limit; windows/windows_files_test.cpp cuts saves short
#   with a target held open without sharing);
# - reliability_faults_posix_test.cpp: RLIMIT_FSIZE again, and hard links made
#   and removed by a forked racer;
# - reliability_concurrent_saves_test.cpp: forked writers and reader.
# - tools/tool_test.sh: its expectations are Unix paths; the same-bytes test
#   below runs the Windows tool.
set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(PARAMTRANS_GTEST_SOURCES /usr/src/googletest/googletest CACHE PATH "GoogleTest's sources")
add_subdirectory(${PARAMTRANS_GTEST_SOURCES} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# Absolute Unix paths reach a Windows program through Wine's drive Z:.
set(PARAMTRANS_HOST_ROOT "Z:")

# Wine starts a process in about a second: the tests are listed once, when
# ctest starts, and run in parallel.
function(paramtrans_windows_tests target)
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120)

  # The ANSI code page of a Chinese station, 936, where Wine can run so: the
  # Unix locale zh_CN.GB2312 (scripts/windows.sh generates it) sets it.
  add_test(NAME windows.ansi_code_page_936 COMMAND ${target} --gtest_filter=AnsiCodePage936.*)
  set_tests_properties(windows.ansi_code_page_936 PROPERTIES
    ENVIRONMENT "LC_ALL=zh_CN.GB2312"
    FAIL_REGULAR_EXPRESSION "SKIPPED \\[")

  add_test(NAME package.exported_symbols
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/windows/check_exports.sh ${PARAMTRANS_OBJDUMP} $<TARGET_FILE:paramtrans>)

  # The Windows tool and the Linux tool save the same documents and log the same lines.
  if(PARAMTRANS_LINUX_TOOL)
    add_test(NAME windows.same_bytes_as_linux
      COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/windows/same_bytes.sh
        ${PARAMTRANS_LINUX_TOOL} $<TARGET_FILE:paramtrans_tool> ${PROJECT_SOURCE_DIR})
    set_tests_properties(windows.same_bytes_as_linux PROPERTIES
      ENVIRONMENT "WINEDEBUG=-all;WINEPREFIX=${PARAMTRANS_WINEPREFIX}")
  else()
    message(STATUS "PARAMTRANS_LINUX_TOOL not set: no same-bytes test")
  endif()
endfunction()
