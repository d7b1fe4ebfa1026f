// The fuzz targets' working folder goes when a target exits.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "fuzz/fuzz_support.h"
#include "posix/child_process.h"
#include "reliability_support.h"
#include "test_support.h"

using FuzzSupport = testsupport::InTempDir;

TEST_F(FuzzSupport, WorkingFolderIsRemovedAtExit) {
    const std::string base = dir.path();
    const int code = reliability::inChild([&base] {
        ::setenv("FUZZ_TMPDIR", base.c_str(), 1);
        const fuzzsupport::Folders& f = fuzzsupport::folders();
        if (!testsupport::fileExists(f.load + "/PCBOnlineSettings.json")) return 10;
        std::exit(20);  // as libFuzzer ends a bounded run
    });
    EXPECT_EQ(code, 20);
    EXPECT_EQ(reliability::folderEntries(base), std::vector<std::string>{});
}
