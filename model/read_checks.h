#pragma once
// How the model and load readers check what they read.

enum class ReadChecks {
    None,     // as found: the utilities' reading
    Verify,   // every check of the verification, each with its own message
    // The analysis's second reading of files it verified: whatever the verification
    // would have refused means the files changed since, and only that is said.
    Recheck,
};

// The one message of the Recheck mode.
extern const char* const FilesChangedText;
