// The durable replace of a settings file: the new text goes to a fresh
// temporary file beside the target, which replaces the target only once it is
// completely on disk. A failed replace leaves the old file as it was.
#pragma once

#include <string>

namespace paramtrans {

enum class ReplaceResult {
    Missing,     // the folder the path names does not exist (the path's own
                 // folder, not that of a link's target); nothing was created
    NotCreated,  // the target is no regular file or may not be written, or no
                 // temporary file could be made beside it and it could not be
                 // written in place; the target is untouched
    Failed,      // writing or replacing failed; a replaced target is as it was
    Replaced,
};

// Each side must:
// - refuse an empty path, a path ending in a separator and a folder
//   (NotCreated);
// - follow a target that is a symbolic link (to the end of a chain) and
//   replace the file it points to, the temporary file beside that file, so the
//   link stays a link; a dangling link is followed to the file it names;
// - refuse a target that, its links followed, exists and is no regular file
//   (a device, a FIFO, a socket): NotCreated, the node left as it is;
// - open an existing target for writing, without truncating it, before
//   anything else (POSIX openRegular(O_WRONLY): O_NONBLOCK | O_CLOEXEC;
//   Windows CreateFileW with GENERIC_WRITE and OPEN_EXISTING, where the
//   read-only attribute counts): a file its own permission, its owner or its
//   attributes keep from being written (POSIX EACCES, EPERM, EROFS, ETXTBSY,
//   and any other failure but ENOENT; Windows ERROR_ACCESS_DENIED) is not
//   replaced although its folder would allow the rename: NotCreated. Root
//   keeps the powers it has over a file written in place;
// - create the temporary file under a fresh random name (a taken name tried
//   again under another), exclusively and not
//   inherited by child processes (POSIX: open(O_WRONLY | O_CREAT | O_EXCL |
//   O_CLOEXEC, 0666)), so that a new target gets the mode an ordinary create
//   gives it; never change process-wide state to learn it (no umask());
// - give the replacement the existing target's mode, and its owner and group
//   where the process may (POSIX fchmod, then fchown as best effort);
// - write, sync (fsync / FlushFileBuffers) and close it, then rename it over
//   the target (Windows: MoveFileExW with MOVEFILE_REPLACE_EXISTING |
//   MOVEFILE_WRITE_THROUGH) and sync the folder where the platform can;
// - only when the folder refuses the temporary file (POSIX EACCES, EPERM;
//   Windows ERROR_ACCESS_DENIED), or the rename over an existing target fails
//   (POSIX EBUSY, EXDEV, EPERM, EACCES; Windows ERROR_ACCESS_DENIED,
//   ERROR_SHARING_VIOLATION), write the existing target in place instead,
//   through the handle opened above, never cutting the old text before the
//   whole new text is on disk: hold an exclusive lock for the whole write
//   (POSIX flock LOCK_EX; Windows LockFileEx or the sharing mode), reserve the
//   new length first (POSIX posix_fallocate past the old end, or where the
//   file system cannot, the part past the old end written and synced; Windows
//   the file extended to the larger of the two lengths), so that a full disk
//   fails before any old byte changes and the file keeps its old length; then
//   write the new text from offset 0, sync, cut the file to the new length
//   and sync again. Any other failure (a full disk, no descriptor left for
//   the temporary file) never touches the target. The in-place write failing
//   gives Failed. It is the one save a crash can catch in the middle: the
//   file may then hold part of each text;
// - give Missing only when the folder the path names does not exist, so that
//   the caller's GB2312 retry never saves into a twin of an existing folder;
// - remove its temporary file on every failure but one: an in-place write
//   after a refused rename that failed once the target began to change leaves
//   it, as the one whole copy of the new text (Failed).
// - Windows: wait briefly for a temporary file that another program (a virus
//   scanner) holds without delete sharing before the rename, then fail; that
//   is no refusal of the target's. A temporary file still held then cannot be
//   removed and stays.
// A hard link of the target keeps the old text: the replacement is a new file
// (one written in place is the same file, and the link gets the new text).
// A process killed between create and rename leaves the temporary file
// (".<name>.tmp." and a random suffix: six letters or digits on POSIX, where
// the dot hides it, twelve hex digits on Windows) behind; the target itself
// is intact.
ReplaceResult replaceFile(const std::string& nativePath, const std::string& text);

}  // namespace paramtrans
