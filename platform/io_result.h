#pragma once
// The pending I/O result of the DOS-style services (0 = success), mapped from
// errno. A failing operation leaves its code pending until IOResult() reads it;
// after a failure further operations on that file do nothing until it is read.
#include <string>

#include "platform/result.h"

// Reads and resets the pending I/O result.
int IOResult();
// The pending result taken as a value: Status() when it was 0.
Status IoStatus();
// Sets the pending result when none is pending (for callers that do their own I/O),
// with the name of the file it concerns when there is one.
void SetIOResult(int code, const std::string& file = std::string());
// Whether a result is pending (not yet read).
bool IOPending();
// errno to I/O result code (ENOENT 2, ENOTDIR 3, EMFILE 4, EACCES/EPERM 5, EROFS 150, ENOSPC 101, ...).
// Called after a failure, so an errno left at 0 still gives a failure (100 or 101).
int IOCodeFromErrno(int err, bool writing);
