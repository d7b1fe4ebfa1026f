// The log stand-in where POSIX puts a FIFO in place of the log.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include <sys/stat.h>

#include "common/log.h"
#include "posix/child_process.h"
#include "reliability_support.h"
#include "test_support.h"

using namespace testsupport;

using StationLogPosix = InTempDir;

// A FIFO in place of the log does not block: its lines are skipped.
TEST_F(StationLogPosix, FifoInPlaceOfTheLogIsSkipped) {
    makeDir("DebugMessage");
    ASSERT_EQ(::mkfifo("DebugMessage/Velmora.log", 0666), 0);
    const int code = reliability::inChildWithin(10, [] {
        TeskFilelog::put("x", "lost");
        TeskFilelog::sync();
        return 20;
    });
    EXPECT_EQ(code, 20) << "-2: the log blocked";
}
