#pragma once

#include <filesystem>
#include <string>

namespace mr::engine {

// Whether a file may be written at `path` by writing a temporary file beside it and renaming
// that over it (as writeFileAtomically does). Empty when it may: nothing is there yet, or a
// regular file is. Anything else is refused, naming the path and what is there: a folder, a
// device, a FIFO or a socket would be destroyed by the rename (a device node would become a
// plain file), and a symbolic link would be replaced by a plain file instead of its target
// being written, so a link is refused too rather than silently cut.
std::string checkWriteTarget(const std::filesystem::path& path);

// checkWriteTarget, and that a file can be created beside `path` right now (its folder
// exists, is a folder and is writable): a short-lived probe file is made there and removed.
// For a writer that runs long before it writes, so it can refuse at the start.
std::string probeWriteTarget(const std::filesystem::path& path);

// Opens the temporary file `tmp` for writing (created, or emptied when a regular file is
// there) without ever waiting: a FIFO already at that name would hold an ordinary open
// until a reader came. Refuses anything but a regular file and does not follow a symbolic
// link. The descriptor (blocking, close-on-exec), or -1 with `problem` set.
int openTemporaryFile(const std::filesystem::path& tmp, std::string& problem);

}  // namespace mr::engine
