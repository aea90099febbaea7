/*
 * Keeps an flock lock for as long as descriptor_ stays open, with -1 meaning that none is held.
 */
#include "platform/filelock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kestrix::platform {

FileLock::~FileLock()
{
    release();
}

bool FileLock::tryLock(const std::string& path)
{
    // An earlier lock is given up first, so it is lost even when the new attempt fails.
    release();
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0)
        return false;
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        ::close(descriptor);
        return false;
    }
    descriptor_ = descriptor;
    return true;
}

void FileLock::release()
{
    if (descriptor_ >= 0) {
        ::close(descriptor_);  // closing gives the lock up
        descriptor_ = -1;
    }
}

bool isLocked(const std::string& path)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (descriptor < 0)
        return false;
    // A free lock is taken here for a moment and dropped by the close; any flock failure counts as
    // locked.
    const bool locked = ::flock(descriptor, LOCK_EX | LOCK_NB) != 0;
    ::close(descriptor);
    return locked;
}

}  // namespace kestrix::platform
