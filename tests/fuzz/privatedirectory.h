#pragma once

// Where the fuzz targets that run the program's own file code let it loose: a directory made
// for the process alone (mkdtemp, mode 700), and one thread that carries out every input with
// that directory as its current directory. The thread has a current directory of its own
// (unshare of CLONE_FS), so the fuzzer's own relative names (the corpus, the artifacts) keep
// the directory they were given in. Where the kernel offers Landlock, the thread and every
// thread it starts may create, change, remove and list files inside the directory only (and
// write the fuzzer's artifacts where they go): a file dialog can walk up to the parent, but a
// save there fails as it would on a read-only disk, and nothing outside shows in a listing.
// Reading a file by its exact name stays possible everywhere; the readers themselves bound it.
//
// The asynchronous signals the fuzzer acts on (its timeout alarm, SIGINT, SIGTERM) are blocked
// on that thread, so that their handlers run on the fuzzer's thread; a sanitizer's report on
// the input's thread writes its artifact through the absolute prefix set up by
// fixArtifactPrefix().

#include <fcntl.h>
#include <linux/landlock.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace kestrix::fuzzing {

namespace detail {

inline std::string& artifactDirectory()
{
    static std::string directory;
    return directory;
}

// What the kernel's Landlock lets this thread do: create, write, remove and list inside
// `inside`, create and write files inside `artifacts`. False when the kernel has no Landlock.
inline bool confineThisThread(const std::string& inside, const std::string& artifacts)
{
#ifdef LANDLOCK_CREATE_RULESET_VERSION
    const long abi =
        ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    if (abi < 1)
        return false;
    uint64_t writes = LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_REMOVE_DIR |
                      LANDLOCK_ACCESS_FS_REMOVE_FILE | LANDLOCK_ACCESS_FS_MAKE_CHAR |
                      LANDLOCK_ACCESS_FS_MAKE_DIR | LANDLOCK_ACCESS_FS_MAKE_REG |
                      LANDLOCK_ACCESS_FS_MAKE_SOCK | LANDLOCK_ACCESS_FS_MAKE_FIFO |
                      LANDLOCK_ACCESS_FS_MAKE_BLOCK | LANDLOCK_ACCESS_FS_MAKE_SYM;
    uint64_t artifactWrites = LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_MAKE_REG;
#ifdef LANDLOCK_ACCESS_FS_REFER
    if (abi >= 2)
        writes |= LANDLOCK_ACCESS_FS_REFER;
#endif
#ifdef LANDLOCK_ACCESS_FS_TRUNCATE
    if (abi >= 3) {
        writes |= LANDLOCK_ACCESS_FS_TRUNCATE;
        artifactWrites |= LANDLOCK_ACCESS_FS_TRUNCATE;
    }
#endif
    struct landlock_ruleset_attr ruleset {};
    ruleset.handled_access_fs = writes | LANDLOCK_ACCESS_FS_READ_DIR;
    const int fd =
        static_cast<int>(::syscall(SYS_landlock_create_ruleset, &ruleset, sizeof ruleset, 0));
    if (fd < 0)
        return false;
    const auto allow = [fd](const std::string& path, uint64_t access) {
        struct landlock_path_beneath_attr rule {};
        rule.allowed_access = access;
        rule.parent_fd = ::open(path.c_str(), O_PATH | O_CLOEXEC);
        if (rule.parent_fd < 0)
            return false;
        const bool added =
            ::syscall(SYS_landlock_add_rule, fd, LANDLOCK_RULE_PATH_BENEATH, &rule, 0) == 0;
        ::close(rule.parent_fd);
        return added;
    };
    const bool ready = allow(inside, writes | LANDLOCK_ACCESS_FS_READ_DIR) &&
                       (artifacts.empty() || allow(artifacts, artifactWrites)) &&
                       ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
                       ::syscall(SYS_landlock_restrict_self, fd, 0) == 0;
    ::close(fd);
    return ready;
#else
    (void)inside;
    (void)artifacts;
    return false;
#endif
}

}  // namespace detail

// From LLVMFuzzerInitialize: the fuzzer writes its artifacts (a crash's input) from the thread
// that failed, which has another current directory, so a relative or missing prefix is made
// absolute in the arguments the fuzzer reads next; the directory is kept for the confinement.
inline void fixArtifactPrefix(int* argc, char*** argv)
{
    namespace fs = std::filesystem;
    static std::vector<std::string> kept;
    static std::vector<char*> pointers;
    std::error_code ec;
    const fs::path here = fs::current_path(ec);
    bool given = false;
    for (int i = 0; i < *argc; ++i) {
        std::string arg = (*argv)[i];
        for (const std::string flag : {"-artifact_prefix=", "-exact_artifact_path="}) {
            if (i == 0 || arg.rfind(flag, 0) != 0)
                continue;
            fs::path value = arg.substr(flag.size());
            const bool directoryOnly = !arg.empty() && arg.back() == '/';
            if (value.is_relative())
                value = here / value;
            arg =
                flag + value.string() + (directoryOnly && value.string().back() != '/' ? "/" : "");
            if (flag == "-artifact_prefix=" || !given)
                detail::artifactDirectory() =
                    directoryOnly ? value.string() : value.parent_path().string();
            given = true;
        }
        kept.push_back(arg);
    }
    if (!given) {
        kept.push_back("-artifact_prefix=" + here.string() + "/");
        detail::artifactDirectory() = here.string();
    }
    for (std::string& arg : kept)
        pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    *argc = static_cast<int>(kept.size());
    *argv = pointers.data();
}

class PrivateDirectory {
public:
    // Made once and kept for the process, whose end removes the directory; the thread is
    // still waiting then.
    static PrivateDirectory& make(const std::string& kind)
    {
        static PrivateDirectory* made = new PrivateDirectory(kind);
        static const struct Remove {
            ~Remove()
            {
                std::error_code ignored;
                std::filesystem::remove_all(made->path_, ignored);
            }
        } remove;
        return *made;
    }
    const std::string& path() const { return path_; }
    // Whether the kernel keeps the thread's writes inside the directory.
    bool confined() const { return confined_; }

    // Carries out the job on the directory's thread and waits for it.
    void run(const std::function<void()>& job)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        job_ = &job;
        ready_.notify_all();
        ready_.wait(lock, [this] { return job_ == nullptr; });
    }

    // Removes everything in the directory but the named entries (what an input left there
    // would make the next one behave otherwise). On the directory's thread.
    void clearExcept(const std::set<std::string>& keep) const
    {
        namespace fs = std::filesystem;
        std::error_code ec;
        std::vector<fs::path> gone;
        for (fs::directory_iterator it(path_, ec), end; !ec && it != end; it.increment(ec)) {
            if (keep.count(it->path().filename().string()) == 0)
                gone.push_back(it->path());
        }
        for (const fs::path& p : gone) {
            std::error_code ignored;
            fs::remove_all(p, ignored);
        }
    }

private:
    // Makes the directory under the system's temporary directory (under /tmp when that name
    // is too long for the fields that keep a picture's directory) and starts the thread.
    explicit PrivateDirectory(const std::string& kind)
    {
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::path base = fs::temp_directory_path(ec);
        if (ec || base.string().size() > 40)
            base = "/tmp";
        std::string name = (base / ("kestrix-fuzz-" + kind + "-XXXXXX")).string();
        if (::mkdtemp(name.data()) == nullptr) {
            std::perror("fuzz target: cannot make its private directory");
            std::abort();
        }
        path_ = name;
        thread_ = std::thread([this] { serve(); });
        std::unique_lock<std::mutex> lock(mutex_);
        ready_.wait(lock, [this] { return started_; });
    }

    void serve()
    {
        sigset_t blocked;
        sigemptyset(&blocked);
        for (int signal : {SIGALRM, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGPIPE})
            sigaddset(&blocked, signal);
        pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
        if (::unshare(CLONE_FS) != 0 || ::chdir(path_.c_str()) != 0) {
            std::perror("fuzz target: cannot enter its private directory");
            std::abort();
        }
        confined_ = detail::confineThisThread(path_, detail::artifactDirectory());
        std::unique_lock<std::mutex> lock(mutex_);
        started_ = true;
        ready_.notify_all();
        for (;;) {
            ready_.wait(lock, [this] { return job_ != nullptr; });
            (*job_)();
            job_ = nullptr;
            ready_.notify_all();
        }
    }

    std::string path_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable ready_;
    bool started_ = false;
    bool confined_ = false;
    const std::function<void()>* job_ = nullptr;
};

}  // namespace kestrix::fuzzing
