#pragma once

// Scoped test surroundings: a directory of the running test's own, the process's current
// directory and environment variables, each put back as it was when the test ends, also when
// an assertion ends it early.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace kestrix::testing {

// An empty directory under the system's temporary directory, removed with everything in it
// at the end. Its name holds the kind of test, the process and a count, so tests run side by
// side never share one, and stays short: some tests copy it into fixed-size name fields.
class TestDirectory {
public:
    explicit TestDirectory(const std::string& kind)
    {
        static int made = 0;
        path_ =
            std::filesystem::temp_directory_path() /
            ("kestrix-" + kind + "-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TestDirectory()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TestDirectory(const TestDirectory&) = delete;
    TestDirectory& operator=(const TestDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    operator const std::filesystem::path&() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const
    {
        return path_ / name;
    }
    std::string string() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

// The process's current directory is `dir` until the end of the scope.
class CurrentDirectory {
public:
    explicit CurrentDirectory(const std::filesystem::path& dir)
        : previous_(std::filesystem::current_path())
    {
        std::filesystem::current_path(dir);
    }
    ~CurrentDirectory()
    {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
    }
    CurrentDirectory(const CurrentDirectory&) = delete;
    CurrentDirectory& operator=(const CurrentDirectory&) = delete;

private:
    std::filesystem::path previous_;
};

// One environment variable, set or unset at will within the scope and restored at its end.
class EnvironmentVariable {
public:
    explicit EnvironmentVariable(std::string name) : name_(std::move(name))
    {
        if (const char* value = std::getenv(name_.c_str())) {
            saved_ = value;
        }
    }
    ~EnvironmentVariable()
    {
        if (saved_) {
            set(*saved_);
        } else {
            unset();
        }
    }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

    void set(const std::string& value) const { ::setenv(name_.c_str(), value.c_str(), 1); }
    void unset() const { ::unsetenv(name_.c_str()); }

private:
    std::string name_;
    std::optional<std::string> saved_;
};

}  // namespace kestrix::testing
