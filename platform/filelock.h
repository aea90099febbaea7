#pragma once

// An advisory lock on a file, held while its object lives: it tells the files of a program
// that is running from those a program left behind when it ended without closing.

#include <string>

namespace kestrix::platform {

class FileLock {
public:
    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Takes the lock of the file (created when missing) without waiting; false when another
    // holder has it or the file cannot be made.
    bool tryLock(const std::string& path);
    bool held() const { return descriptor_ >= 0; }
    void release();

private:
    int descriptor_ = -1;
};

// True while some holder (another program, or another lock of this one) has the file's lock.
bool isLocked(const std::string& path);

}  // namespace kestrix::platform
