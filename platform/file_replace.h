// The durable replace of a settings file: the new text goes to a fresh
// temporary file beside the target, which replaces the target only once it is
// completely on disk. A failed replace leaves the old file as it was.
#pragma once

#include <string>

namespace paramtrans {

enum class ReplaceResult {
    Missing,     // the folder of the target does not exist; nothing was created
    NotCreated,  // no temporary file could be made beside the target, and the
                 // target could not be opened to be written in place
    Failed,      // writing or replacing failed; a replaced target is as it was
    Replaced,
};

// Each side must:
// - refuse an empty path, a path ending in a separator and a folder
//   (NotCreated);
// - follow a target that is a symbolic link (to the end of a chain) and
//   replace the file it points to, the temporary file beside that file, so the
//   link stays a link; a dangling link is followed to the file it names;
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
//   ERROR_SHARING_VIOLATION), write an existing regular target in place
//   instead: open it for writing without blocking, check it is a regular
//   file, truncate, write, sync. Any other failure (a full disk above all)
//   never touches the target. The in-place open failing gives NotCreated
//   (Failed after a failed rename); its writing failing gives Failed;
// - remove its temporary file on every failure.
// A hard link of the target keeps the old text: the replacement is a new file.
// A process killed between create and rename leaves the hidden temporary file
// (".<name>.tmp.XXXXXX") behind; the target itself is intact.
ReplaceResult replaceFile(const std::string& nativePath, const std::string& text);

}  // namespace paramtrans
