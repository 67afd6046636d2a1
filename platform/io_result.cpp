/*
 * Keeps one pending error code and its file name for the whole program: the first failure stays
 * until IOResult() or IoStatus() takes it, which clears both.
 */
#include "platform/io_result.h"

#include <cerrno>

namespace {
int pending = 0;
std::string pendingFile;
}  // namespace

int IOResult() {
    int r = pending;
    pending = 0;
    pendingFile.clear();
    return r;
}

Status IoStatus() {
    // Copied first, because IOResult() clears the name along with the code.
    std::string file = pendingFile;
    return Status::Io(IOResult(), std::move(file));
}

bool IOPending() { return pending != 0; }

void SetIOResult(int code, const std::string& file) {
    // Code 0 does not clear a pending failure; only reading it does.
    if (pending != 0 || code == 0) return;
    pending = code;
    pendingFile = file;
}

int IOCodeFromErrno(int err, bool writing) {
    switch (err) {
    case ENOENT: return 2;
    case ENOTDIR: case ENAMETOOLONG: case ELOOP: return 3;
    case EMFILE: case ENFILE: return 4;
    case EACCES: case EPERM: case EISDIR: case EEXIST: case EBUSY: case ETXTBSY: return 5;
    case EBADF: return 6;
    case EXDEV: return 17;
    case ENOSPC: case EDQUOT: case EFBIG: return 101;
    case EROFS: return 150;
    case ENXIO: case ENODEV: return 152;
    case ENOMEM: return 203;
    default: return writing ? 101 : 100;
    }
}
