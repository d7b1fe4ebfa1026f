// The station's log file as the tool holds it for the time of one call: open,
// locked against other runs of the tool, and read back afterwards.
#pragma once

#include <cstdint>
#include <string>

namespace paramtrans_tool {

// Which file a name or a handle stands for: device (volume) and file number.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t file = 0;
    bool operator==(const FileIdentity& o) const { return device == o.device && file == o.file; }
    bool operator!=(const FileIdentity& o) const { return !(*this == o); }
};

class LogHandle {
public:
    LogHandle() = default;
    LogHandle(const LogHandle&) = delete;
    LogHandle& operator=(const LogHandle&) = delete;
    ~LogHandle() { close(); }

    // Opens the log, creating it and its folders where the library would
    // (folders 0777, file 0666 under the process's mask), so that a failure
    // gives its real reason. A log the caller may write but not read is opened
    // for appending only: readable() is then false. Only a regular file is a
    // log, and the open never blocks. False, with the reason in `why`, when no
    // log can be opened.
    bool open(const std::string& path, std::string& why);
    bool readable() const { return readable_; }

    // Waits for the lock on the log that other runs of the tool take too
    // (advisory: the library's own writes are never held up). POSIX locks the
    // log's folder, never the log: the call may load the log itself, through
    // a link or as its user file, and its load's shared lock on the file would
    // wait for this one for ever. False, with the reason in `why`, where the
    // file system has no such lock.
    bool lock(std::string& why);

    bool identity(FileIdentity& out) const;
    bool size(std::uint64_t& out) const;
    // `count` bytes from `offset` (fewer at the end); false with `why` on an error.
    bool read(std::uint64_t offset, std::uint64_t count, std::string& out, std::string& why) const;

    void close();

private:
    std::intptr_t handle_ = -1;
    bool readable_ = false;
    std::string folder_;               // POSIX: the log's folder, and
    std::intptr_t folderHandle_ = -1;  // the descriptor that holds its lock
};

// The identity of the file the name stands for now; false when there is none.
bool pathIdentity(const std::string& path, FileIdentity& out);

}  // namespace paramtrans_tool
