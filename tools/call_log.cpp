/*
 * Notes the log's identity, size and last bytes before a call, then compares them afterwards and
 * cuts out what was appended. begin must run before end on the same object, whose handle keeps the
 * lock between them. A mismatch gives CannotTell with its reason, not lines that may be another
 * writer's.
 */
#include "call_log.h"

#include "log_report.h"

namespace paramtrans_tool {
namespace {

// Enough of the old end to see that the log was not cut and written again.
constexpr std::uint64_t kTailBytes = 256;

// A log replaced while this run waited is locked again under its new file,
// a few times at most.
constexpr int kLockAttempts = 8;

const char* const kReplaced = "it was renamed, replaced or removed during the call";
const char* const kChanged = "it was cut or written to by another process during the call";

CallLines cannotTell(const std::string& why) { return {CallLines::Found::CannotTell, why, ""}; }

}  // namespace

void CallLog::begin() {
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        opened_ = handle_.open(path_, why_);
        if (!opened_) return;
        locked_ = handle_.lock(why_);
        FileIdentity named;
        if (!handle_.identity(identity_)) identity_ = FileIdentity{};
        // A rename during the wait leaves the lock on a file the path no longer names, so the path
        // is opened again.
        if (!locked_ || (pathIdentity(path_, named) && named == identity_)) break;
    }
    if (!handle_.size(sizeBefore_)) sizeBefore_ = 0;
    // A log of 1000 bytes keeps bytes 744 to 999, one of 100 bytes its whole text.
    const std::uint64_t from = sizeBefore_ > kTailBytes ? sizeBefore_ - kTailBytes : 0;
    std::string ignored;
    if (handle_.readable()) handle_.read(from, sizeBefore_ - from, tailBefore_, ignored);
}

CallLines CallLog::end() {
    if (!opened_) return {CallLines::Found::NoLog, why_, ""};
    if (!locked_) return cannotTell("it could not be locked: " + why_);
    FileIdentity named;
    if (!pathIdentity(path_, named) || named != identity_) return cannotTell(kReplaced);
    std::uint64_t sizeAfter = 0;
    if (!handle_.size(sizeAfter) || sizeAfter < sizeBefore_) return cannotTell(kChanged);

    std::string why;
    std::string tail;
    const std::uint64_t from = sizeBefore_ - tailBefore_.size();
    if (!handle_.read(from, tailBefore_.size(), tail, why)) return cannotTell("it cannot be read: " + why);
    // A log cut and grown past its old length passes the size check but not this one.
    if (tail != tailBefore_) return cannotTell(kChanged);
    if (sizeAfter == sizeBefore_) return {CallLines::Found::NoLog, "nothing could be added to it", ""};

    CallLines found{CallLines::Found::Lines, "", ""};
    if (!handle_.read(sizeBefore_, sizeAfter - sizeBefore_, found.lines, why)) {
        return cannotTell("it cannot be read: " + why);
    }
    // The lock does not stop the library's own writes, so the new bytes must begin with a call's
    // first line and hold no second one.
    if (!readCallLines(found.lines).oneCall) return cannotTell(kChanged);
    return found;
}

}  // namespace paramtrans_tool
