/*
 * Finds files whose names may differ from the given path in ASCII letter case, and reads, writes
 * and lists them. Reading and listing go through resolveExisting, which prefers the path as given
 * and otherwise matches it component by component. Writing resolves the name the same way, follows
 * symlinks, fills a temporary file beside the target and renames it into place. The pattern
 * matcher stands apart and works on names alone.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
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

std::optional<std::vector<uint8_t>> readWholeFile(const std::string& path, size_t maxBytes)
{
    const std::optional<std::string> resolved = resolveExisting(path);
    if (!resolved) {
        return std::nullopt;
    }
    std::error_code ec;
    // Checked before opening, since opening a pipe could block.
    if (!fs::is_regular_file(fs::path(*resolved), ec)) {
        return std::nullopt;
    }
    std::ifstream in(*resolved, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    char chunk[8192];
    while (bytes.size() < maxBytes) {
        // The last chunk is cut to the limit: for maxBytes 10000 the reads ask for 8192 and then
        // 1808 bytes. A longer file yields its first maxBytes bytes and no error.
        const size_t want = std::min(sizeof chunk, maxBytes - bytes.size());
        in.read(chunk, static_cast<std::streamsize>(want));
        if (in.gcount() <= 0) {
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + in.gcount());
    }
    // Reaching the end of the file sets eof and fail but not bad, so only a real read error
    // discards the bytes.
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

bool writeWholeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    return writeFileSafely(path, bytes) == WriteResult::Done;
}

// The target need not exist yet. The limit of 40 hops ends the walk when links form a cycle.
std::string finalTarget(const std::string& path)
{
    fs::path target(path);
    // A symlink is followed to the file it names, so the link itself stays a link.
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(target, ec))
            break;
        const fs::path next = fs::read_symlink(target, ec);
        if (ec)
            break;
        // A relative link counts from the directory that holds it: "/a/link" naming "../b/f" gives
        // "/a/../b/f", normalized on return to "/b/f".
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target.lexically_normal().string();
}

WriteResult writeFileSafely(const std::string& path, const std::vector<uint8_t>& bytes)
{
    return writeFileSafely(path, bytes, WriteFaults{});
}

// The content is complete, has its permissions and is synced before the rename, so a failure up to
// then leaves the old target as it was. The faults argument forces a failure after a number of
// bytes or just before the rename.
WriteResult writeFileSafely(const std::string& path, const std::vector<uint8_t>& bytes,
                            const WriteFaults& faults)
{
    const fs::path target(finalTarget(resolveForWriting(path)));
    const fs::path directory = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string name = ".";
    name += target.filename().string();
    name += ".XXXXXX";
    // The temporary file sits in the target's directory because rename cannot cross file systems.
    // mkostemp replaces the X's in this string, so later calls use the actual name.
    std::string temporary = (directory / name).string();
    // A fresh name, created exclusively: nothing that is already there is touched or followed.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return WriteResult::CannotOpen;
    // For use only while fd is open; once close has been called, the later steps unlink the file
    // themselves.
    const auto fail = [&] {
        ::close(fd);
        ::unlink(temporary.c_str());
        return WriteResult::CannotWrite;
    };

    size_t written = 0;
    while (written < bytes.size()) {
        size_t want = bytes.size() - written;
        // With failAfterBytes 5 and 8 bytes to write, want shrinks to 5; once those are written,
        // the next pass fails.
        if (written + want > faults.failAfterBytes) {
            if (written >= faults.failAfterBytes)
                return fail();
            want = faults.failAfterBytes - written;
        }
        const ssize_t n = ::write(fd, bytes.data() + written, want);
        // An interrupted call wrote nothing and is repeated; a short write just advances the count
        // and goes round again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail();
        written += static_cast<size_t>(n);
    }

    // The file keeps the permissions it had; a new one gets those of any new file.
    struct stat existing {};
    mode_t mode = 0;
    if (::stat(target.c_str(), &existing) == 0) {
        // mkostemp creates the file for its owner alone, so the mode must be set explicitly. The
        // mask keeps the permission and special bits and drops the file type.
        mode = existing.st_mode & 07777;
    } else {
        // fchmod does not apply the umask, so it is applied here: 022 turns 0666 into 0644.
        mode = 0666 & ~processUmask();
    }
    if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0 || faults.failBeforeRename)
        return fail();
    if (::close(fd) != 0) {
        ::unlink(temporary.c_str());
        return WriteResult::CannotWrite;
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return WriteResult::CannotWrite;
    }
    // The rename itself is on the disk only once the directory is.
    const int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A failure here is not reported, since the new content already stands under the target's
    // name.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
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
