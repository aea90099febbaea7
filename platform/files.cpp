#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace kestrix::platform {

namespace fs = std::filesystem;

namespace {

// The process's file-creation mask. It can only be read by setting it, so the two steps are
// kept together: writes on other threads would otherwise read the zero set in between and
// leave it set.
mode_t processUmask()
{
    static std::mutex guard;
    const std::lock_guard<std::mutex> lock(guard);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Bytes outside A to Z pass unchanged, so accented letters in UTF-8 names must match exactly.
char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

bool exists(const std::string& path)
{
    // The error_code overload does not throw for a failed lookup; such a path counts as absent.
    std::error_code ec;
    return fs::exists(fs::path(path), ec);
}

// Empty parts are dropped: "/a//b/" gives "a" and "b". The leading slash is lost here, and
// resolveComponents puts it back.
std::vector<std::string> components(const std::string& path)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (c == '/') {
            if (!part.empty()) {
                parts.push_back(part);
            }
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) {
        parts.push_back(part);
    }
    return parts;
}

std::string join(const std::string& base, const std::string& name)
{
    if (base.empty()) {
        return name;
    }
    if (base.back() == '/') {
        return base + name;
    }
    return base + "/" + name;
}

// The entry of the directory whose name matches case-insensitively, first in name order.
std::optional<std::string> findInDirectory(const std::string& directory, const std::string& name)
{
    // A directory iterator skips these two names, so the scan below would not find them.
    if (name == "." || name == "..") {
        return exists(join(directory, name)) ? std::optional<std::string>(name) : std::nullopt;
    }
    std::optional<std::string> best;
    std::error_code ec;
    const fs::path dir = directory.empty() ? fs::path(".") : fs::path(directory);
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string candidate = it->path().filename().string();
        // Taking the smallest name makes the choice independent of the order in which the
        // directory is read: for "readme", "README" wins over "Readme".
        if (equalsIgnoringCase(candidate, name) && (!best || candidate < *best)) {
            best = candidate;
        }
    }
    return best;
}

// Resolves every component, or every one but the last; nothing when one is
// missing.
std::optional<std::string> resolveComponents(const std::string& path, bool includeLast)
{
    const std::vector<std::string> parts = components(path);
    std::string resolved = (!path.empty() && path[0] == '/') ? "/" : "";
    // The test for no parts keeps the unsigned subtraction from wrapping round.
    const size_t count = includeLast ? parts.size() : (parts.empty() ? 0 : parts.size() - 1);
    for (size_t i = 0; i < count; ++i) {
        const std::string exact = join(resolved, parts[i]);
        // An exact spelling wins over a sibling in other case, and needs no directory scan.
        if (exists(exact)) {
            resolved = exact;
            continue;
        }
        const std::optional<std::string> match = findInDirectory(resolved, parts[i]);
        if (!match) {
            return std::nullopt;
        }
        resolved = join(resolved, *match);
    }
    return resolved;
}

}  // namespace

std::optional<std::string> resolveExisting(const std::string& path)
{
    if (path.empty()) {
        return std::nullopt;
    }
    if (exists(path)) {
        return path;
    }
    return resolveComponents(path, true);
}

std::string resolveForWriting(const std::string& path)
{
    if (const std::optional<std::string> existing = resolveExisting(path)) {
        return *existing;
    }
    const std::vector<std::string> parts = components(path);
    if (parts.empty()) {
        return path;
    }
    const std::optional<std::string> directory = resolveComponents(path, false);
    if (!directory) {
        return path;  // the directory is missing: opening will fail on the name as given
    }
    // The last component is new and keeps the caller's spelling: "/Data/New.txt" becomes
    // "/data/New.txt" when only "/data" exists.
    return join(*directory, parts.back());
}

bool fileExists(const std::string& path)
{
    const std::optional<std::string> resolved = resolveExisting(path);
    std::error_code ec;
    return resolved && fs::is_regular_file(fs::path(*resolved), ec);
}

int openRegularFile(const std::string& path)
{
    // Looked at before it is opened, so that no device is ever opened; opened without
    // blocking and looked at again, in case the name changed in between.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

std::optional<std::vector<uint8_t>> readWholeFile(const std::string& path, size_t maxBytes)
{
    const std::optional<std::string> resolved = resolveExisting(path);
    if (!resolved) {
        return std::nullopt;
    }
    const int fd = openRegularFile(*resolved);
    if (fd < 0) {
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    bool failed = false;
    while (bytes.size() < maxBytes) {
        const size_t want = std::min(sizeof chunk, maxBytes - bytes.size());
        const ssize_t got = ::read(fd, chunk, want);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            failed = true;
            break;
        }
        if (got == 0)
            break;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    ::close(fd);
    if (failed) {
        return std::nullopt;
    }
    return bytes;
}

bool writeWholeFile(const std::string& path, const std::vector<uint8_t>& bytes, NameLookup lookup)
{
    return writeFileSafely(path, bytes, lookup) == WriteResult::Done;
}

namespace {

// The most links followed from one name, as the system follows them.
constexpr int kMostLinks = 40;

// A temporary of the writer is named ".NAME." and six letters or digits.
constexpr size_t kTemporaryLetters = 6;
constexpr char kTemporaryAlphabet[] =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// A temporary whose writer has not touched it for this long and holds no lock on it is one a
// writer that died left behind.
constexpr int kStaleSeconds = 2;

struct Followed {
    std::string path;
    bool refused = false;  // a loop, or a link the system would not follow
};

// A link in a sticky directory that others may write to is followed only when it belongs to
// the user or to the directory's owner (as the system's own protection of such links does).
bool mayFollow(const struct stat& link, const std::string& linkPath)
{
    const std::string parent = fs::path(linkPath).has_parent_path()
                                   ? fs::path(linkPath).parent_path().string()
                                   : std::string(".");
    struct stat dir {};
    if (::stat(parent.c_str(), &dir) != 0)
        return false;
    const bool shared = (dir.st_mode & S_ISVTX) != 0 && (dir.st_mode & S_IWOTH) != 0;
    return !shared || link.st_uid == ::geteuid() || link.st_uid == dir.st_uid;
}

Followed followLinks(const std::string& path)
{
    fs::path target(path);
    for (int hops = 0; hops <= kMostLinks; ++hops) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return {target.lexically_normal().string(), false};
        if (hops == kMostLinks || !mayFollow(st, target.string()))
            return {target.lexically_normal().string(), true};
        std::error_code ec;
        const fs::path next = fs::read_symlink(target, ec);
        if (ec)
            return {target.lexically_normal().string(), true};
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return {target.lexically_normal().string(), true};
}

std::string randomLetters()
{
    uint8_t random[kTemporaryLetters];
    if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
        // Without the system's randomness, the clock and a count still make names that differ.
        static std::atomic<uint64_t> count{0};
        uint64_t seed =
            static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
            (count.fetch_add(1) << 40) ^ static_cast<uint64_t>(::getpid());
        for (uint8_t& r : random) {
            seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
            r = static_cast<uint8_t>(seed >> 56);
        }
    }
    std::string letters;
    for (uint8_t r : random)
        letters += kTemporaryAlphabet[r % (sizeof kTemporaryAlphabet - 1)];
    return letters;
}

bool isTemporaryOf(const std::string& entry, const std::string& leaf)
{
    const std::string prefix = "." + leaf + ".";
    if (entry.size() != prefix.size() + kTemporaryLetters ||
        entry.compare(0, prefix.size(), prefix))
        return false;
    for (size_t i = prefix.size(); i < entry.size(); ++i) {
        const char c = entry[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// Removes the temporaries of `leaf` in the directory that a writer which died left: files of
// the user's, untouched for a while and locked by no living writer.
void removeStaleTemporaries(int dirFd, const std::string& leaf)
{
    const int listing = ::dup(dirFd);
    if (listing < 0)
        return;
    DIR* dir = ::fdopendir(listing);
    if (dir == nullptr) {
        ::close(listing);
        return;
    }
    ::rewinddir(dir);
    const time_t now = ::time(nullptr);
    std::vector<std::string> stale;
    while (const dirent* e = ::readdir(dir)) {
        if (isTemporaryOf(e->d_name, leaf))
            stale.emplace_back(e->d_name);
    }
    ::closedir(dir);
    for (const std::string& name : stale) {
        struct stat st {};
        if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid() || now - st.st_mtime < kStaleSeconds)
            continue;
        const int fd =
            ::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened {};
        struct stat again {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 &&
            ::fstatat(dirFd, name.c_str(), &again, AT_SYMLINK_NOFOLLOW) == 0 &&
            opened.st_ino == again.st_ino && opened.st_dev == again.st_dev)
            ::unlinkat(dirFd, name.c_str(), 0);
        ::close(fd);
    }
}

// Whether files can be made unnamed and named once whole: the system must offer the
// descriptors' names.
bool unnamedFilesOffered()
{
    static const bool offered = ::access("/proc/self/fd", X_OK) == 0;
    return offered;
}

// Writes every byte to fd (whatever its kind), stopping where the faults say.
bool writeAll(int fd, const std::vector<uint8_t>& bytes, const WriteFaults& faults)
{
    size_t written = 0;
    while (written < bytes.size()) {
        size_t want = bytes.size() - written;
        if (written + want > faults.failAfterBytes) {
            if (written >= faults.failAfterBytes)
                return false;
            want = faults.failAfterBytes - written;
        }
        const ssize_t n = ::write(fd, bytes.data() + written, want);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += static_cast<size_t>(n);
    }
    return true;
}

// An existing device or FIFO is written as it is, never replaced by a file.
WriteResult writeInPlace(int dirFd, const std::string& leaf, const std::vector<uint8_t>& bytes,
                         const WriteFaults& faults)
{
    const int fd = ::openat(dirFd, leaf.c_str(), O_WRONLY | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return WriteResult::CannotOpen;
    const bool whole = writeAll(fd, bytes, faults);
    return ::close(fd) == 0 && whole ? WriteResult::Done : WriteResult::CannotWrite;
}

}  // namespace

std::string finalTarget(const std::string& path)
{
    return followLinks(path).path;
}

WriteResult writeFileSafely(const std::string& path, const std::vector<uint8_t>& bytes,
                            NameLookup lookup)
{
    return writeFileSafely(path, bytes, WriteFaults{}, lookup);
}

WriteResult writeFileSafely(const std::string& path, const std::vector<uint8_t>& bytes,
                            const WriteFaults& faults, NameLookup lookup)
{
    const Followed followed =
        followLinks(lookup == NameLookup::Exact ? path : resolveForWriting(path));
    if (followed.refused)
        return WriteResult::CannotOpen;
    const fs::path target(followed.path);
    const std::string leaf = target.filename().string();
    if (leaf.empty() || leaf == "." || leaf == "..")
        return WriteResult::CannotOpen;
    const fs::path directory = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // Everything below is done in the directory opened once, whatever its path does meanwhile.
    const int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return WriteResult::CannotOpen;
    struct DirectoryCloser {
        int fd;
        ~DirectoryCloser() { ::close(fd); }
    } closer{dirFd};

    // The file keeps the permissions it had; a new one gets those of any new file.
    struct stat existing {};
    const bool exists = ::fstatat(dirFd, leaf.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists && (S_ISCHR(existing.st_mode) || S_ISFIFO(existing.st_mode)))
        return writeInPlace(dirFd, leaf, bytes, faults);
    if (exists && !S_ISREG(existing.st_mode) && !S_ISLNK(existing.st_mode))
        return WriteResult::CannotOpen;
    const mode_t mode =
        exists && S_ISREG(existing.st_mode) ? existing.st_mode & 07777 : 0666 & ~processUmask();
    removeStaleTemporaries(dirFd, leaf);

    // A fresh file: unnamed until it is whole where the system allows, else of a fresh name
    // created exclusively. Nothing that is already there is touched or followed.
    std::string temporary;
    bool named = false;
    int fd = -1;
    if (unnamedFilesOffered()) {
        fd = ::openat(dirFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
            return WriteResult::CannotOpen;
    }
    if (fd < 0) {
        for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
            temporary = "." + leaf + "." + randomLetters();
            fd = ::openat(dirFd, temporary.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd < 0 && errno != EEXIST)
                return WriteResult::CannotOpen;
        }
        if (fd < 0)
            return WriteResult::CannotOpen;
        named = true;
    }
    // Held until the file is renamed: a writer of the same target that finds the name then
    // knows it is alive.
    ::flock(fd, LOCK_EX);
    const auto fail = [&] {
        if (named)
            ::unlinkat(dirFd, temporary.c_str(), 0);
        ::close(fd);
        return WriteResult::CannotWrite;
    };
    if (!writeAll(fd, bytes, faults) || ::fchmod(fd, mode) != 0 || ::fsync(fd) != 0)
        return fail();
    if (!named) {
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        for (int attempt = 0; attempt < 100 && !named; ++attempt) {
            temporary = "." + leaf + "." + randomLetters();
            if (::linkat(AT_FDCWD, self.c_str(), dirFd, temporary.c_str(), AT_SYMLINK_FOLLOW) ==
                0) {
                named = true;
            } else if (errno != EEXIST) {
                break;
            }
        }
        if (!named)
            return fail();
    }
    if (faults.failBeforeRename)
        return fail();
    if (::renameat(dirFd, temporary.c_str(), dirFd, leaf.c_str()) != 0)
        return fail();
    ::close(fd);
    // The rename itself is on the disk only once the directory is.
    ::fsync(dirFd);
    return WriteResult::Done;
}

std::vector<DirectoryEntry> listDirectory(const std::string& directory)
{
    std::vector<DirectoryEntry> entries;
    const std::optional<std::string> resolved =
        resolveExisting(directory.empty() ? std::string(".") : directory);
    if (!resolved) {
        return entries;
    }
    std::error_code ec;
    for (fs::directory_iterator it(fs::path(*resolved), ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code typeError;
        // An entry whose type cannot be read is still listed, as a non-directory.
        entries.push_back({it->path().filename().string(), it->is_directory(typeError)});
    }
    std::sort(entries.begin(), entries.end(),
              [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
    return entries;
}

bool matchesPattern(const std::string& name, const std::string& pattern)
{
    // Greedy matching with one point to back up to after the last "*".
    size_t n = 0;
    size_t p = 0;
    size_t starP = std::string::npos;
    size_t starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            // The star first matches nothing; its place is kept for backing up.
            starP = p++;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || lowerAscii(pattern[p]) == lowerAscii(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string::npos) {
            // On a mismatch the last star takes one more character and matching resumes after it.
            // For "aab" against "*ab", "a" matches, "b" fails on the second "a", and the retry
            // from there succeeds.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Stars left over match the empty rest, so "a*" accepts "a", while "*.*" still needs a dot in
    // the name.
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

}  // namespace kestrix::platform
