# The Windows test suite: GoogleTest built for the target from Debian's
# sources, every test run under Wine (CMAKE_CROSSCOMPILING_EMULATOR).
#
# Left out here, with tests/posix/ (their Windows forms, where one exists, are
# in tests/windows/):
# - permission bits, owner and group, umask, another user (setuid to nobody),
#   symbolic links and hard links: file_replace_test.cpp, json_file_posix_test.cpp;
#   the Windows replace gives the replacement the target's attributes
#   (windows_replace_test.cpp) and its DACL where it is its own, which Wine
#   does not model (its DACLs follow the Unix mode), so that is not tested here;
#   links to a FIFO and to a device node: node_links.sh below;
# - saves cut short by RLIMIT_FSIZE and memory bounded by RLIMIT_AS
#   (json_file_posix_test.cpp, reliability_faults_posix_test.cpp,
#   reliability_memory_test.cpp): no such limits; windows_files_test.cpp cuts
#   saves short with a target held open without sharing, and
#   windows_replace_test.cpp fails the replace's calls as Windows documents
#   (platform/windows/replace_calls.h);
# - the in-place write under RLIMIT_FSIZE and RLIMIT_NOFILE, on full tmpfs
#   mounts, through bind mounts and an interposed fsync
#   (file_replace_in_place_test.cpp): windows_replace_test.cpp reaches the
#   Windows in-place write through that seam;
# - FIFOs, pipes without a reader (SIGPIPE), close-on-exec seen in /proc, and
#   fdatasync seen through syscalls (station_log_posix_test.cpp,
#   station_log_sync_test.cpp);
# - forked writers, readers and racers (reliability_concurrent_saves_test.cpp,
#   reliability_faults_posix_test.cpp, fuzz_support_test.cpp: the fuzz targets
#   are Linux-only); windows_replace_test.cpp races threads instead.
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
  # dll_threads_test.cpp loads paramtrans.dll from beside the test program.
  add_dependencies(${target} paramtrans)

  # The ANSI code page of a Chinese station, 936, where Wine can run so: the
  # Unix locale zh_CN.GB2312 (scripts/windows.sh generates it) sets it.
  # The tests of the second attempt under the GB2312 name run there too.
  add_test(NAME windows.ansi_code_page_936 COMMAND ${target}
    --gtest_filter=AnsiCodePage936.*:JsonFile.SecondAttemptUsesTheGb2312Name:JsonFile.SecondNameOnlyForAMissingNameAndAnExactConversion:ReloadGuard.FolderFoundOnlyUnderItsGb2312Name:BadInput.SettingsFolderFoundOnlyUnderItsGb2312Name)
  set_tests_properties(windows.ansi_code_page_936 PROPERTIES
    ENVIRONMENT "LC_ALL=zh_CN.GB2312"
    FAIL_REGULAR_EXPRESSION "SKIPPED \\[")

  add_test(NAME package.exported_symbols
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/windows/check_exports.sh ${PARAMTRANS_OBJDUMP} $<TARGET_FILE:paramtrans>)

  # Settings files that are links to a FIFO and to a device node are left as they are.
  add_test(NAME windows.links_to_nodes
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/windows/node_links.sh $<TARGET_FILE:paramtrans_tool> ${PROJECT_SOURCE_DIR})
  set_tests_properties(windows.links_to_nodes PROPERTIES
    ENVIRONMENT "WINEDEBUG=-all;WINEPREFIX=${PARAMTRANS_WINEPREFIX}"
    SKIP_REGULAR_EXPRESSION "SKIPPED:")

  # A call that loads the log its tool holds locked ends.
  add_test(NAME windows.tool_own_log
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/windows/tool_own_log.sh $<TARGET_FILE:paramtrans_tool> ${PROJECT_SOURCE_DIR})
  set_tests_properties(windows.tool_own_log PROPERTIES
    ENVIRONMENT "WINEDEBUG=-all;WINEPREFIX=${PARAMTRANS_WINEPREFIX}")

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
