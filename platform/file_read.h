// Reading a whole file for the JSON loads. Only a regular file is read: a
// FIFO, a device, a socket or a folder in its place must neither block the
// call nor be read.
#pragma once

#include <cstdint>
#include <string>

namespace paramtrans {

enum class ReadResult {
    Read,      // `text` holds the whole file
    Missing,   // the name does not exist (POSIX ENOENT; Windows ERROR_FILE_NOT_FOUND or
               // ERROR_PATH_NOT_FOUND): only then is a second name worth trying
    TooLarge,  // a regular file of more than maxBytes bytes; nothing of it is kept
    Failed,    // anything else: not a regular file, no permission, a read error
};

// Reads the regular file at nativePath (toNativePath) into `text`, which is
// replaced. Each side must:
// - open without blocking and without making the file the controlling
//   terminal, close-on-exec / not inherited (POSIX: O_RDONLY | O_NONBLOCK |
//   O_NOCTTY | O_CLOEXEC, then fstat and S_ISREG, then clear O_NONBLOCK;
//   Windows: CreateFileW with sharing for read, write and delete, then
//   GetFileType == FILE_TYPE_DISK and not a folder);
// - hold a shared lock while reading (POSIX flock LOCK_SH; Windows
//   LockFileEx without LOCKFILE_EXCLUSIVE_LOCK, or the sharing mode), waiting
//   for an in-place save's exclusive lock (file_replace.h), so that a read
//   never sees half of one; where the file system has no such locks, read
//   without one;
// - refuse a file whose size is more than maxBytes before reading it, and
//   also one that turns out longer while it is read (read at most maxBytes + 1);
// - close the file before returning, whatever the result.
ReadResult readRegularFile(const std::string& nativePath, std::uint64_t maxBytes, std::string& text);

}  // namespace paramtrans
