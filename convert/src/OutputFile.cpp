// SPDX-License-Identifier: MIT
#include "lectavo/convert/OutputFile.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <random>
#include <system_error>

#include "lectavo/convert/FileName.h"
#ifdef _WIN32
#include "lectavo/convert/TextEncoding.h"
#endif

namespace fs = std::filesystem;

namespace lectavo::convert {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

std::string reasonOf(int error) { return std::generic_category().message(error); }

// A path as messages show it: the file system's own bytes here, UTF-8 on Windows.
std::string shown(const fs::path& path)
{
#ifdef _WIN32
    const std::wstring wide = path.wstring();
    return text::toUtf8(std::u16string(wide.begin(), wide.end()));
#else
    return path.native();
#endif
}

// Fails rather than reusing a file that is already there.
std::FILE* createExclusive(const fs::path& path)
{
#ifdef _WIN32
    // msvcrt has no exclusive mode; the random name makes a clash unlikely.
    return _wfopen(path.c_str(), L"wb");
#else
    return std::fopen(path.c_str(), "wbx");
#endif
}

// ".lectavo-" and 16 random hex digits and ".tmp": 29 bytes, whatever the output's name.
fs::path temporaryName()
{
    static std::mutex lock;
    static std::mt19937_64 generator(
        std::random_device{}() ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::uint64_t value;
    {
        std::lock_guard<std::mutex> guard(lock);
        value = generator();
    }
    char text[32];
    std::snprintf(text, sizeof text, ".lectavo-%016llx.tmp", static_cast<unsigned long long>(value));
    return fs::path(text);
}

// Removes the temporary file unless the rename took it.
struct TemporaryFile {
    fs::path path;
    bool kept = false;
    ~TemporaryFile()
    {
        if (!kept && !path.empty()) {
            std::error_code ignored;
            fs::remove(path, ignored);
        }
    }
};

// Why `folder` could not be created: the first existing part of it that is no folder, else the error.
std::string folderProblem(const fs::path& folder, const std::error_code& error)
{
    for (fs::path part = folder; !part.empty(); part = part.parent_path()) {
        std::error_code ec;
        const fs::file_status own = fs::symlink_status(part, ec);
        if (fs::exists(own)) {
            const fs::file_status followed = fs::status(part, ec);
            if (fs::is_symlink(own) && !fs::exists(followed))
                return "the folder " + shown(part) + " is a symbolic link to " + shown(fs::read_symlink(part, ec)) +
                       ", which does not exist";
            if (!fs::is_directory(followed))
                return shown(part) + " is a file, not a folder";
            break;
        }
        if (part == part.parent_path())
            break;
    }
    return "cannot create the folder " + shown(folder) + ": " + error.message();
}

// True when both paths name one existing file (device and inode; volume and file index on Windows).
bool sameFile(const fs::path& a, const fs::path& b)
{
    std::error_code ec;
    return fs::equivalent(a, b, ec);
}

fs::path fileSystemPath(std::u16string_view name)
{
    try {
        return toFileSystemPath(name);
    } catch (const NameError& e) {
        throw OutputError(e.what());
    }
}

}  // namespace

void writeWholeFile(std::u16string_view pathText, std::string_view bytes, std::u16string_view sourceText)
{
    const fs::path target = fileSystemPath(pathText);
    if (!target.has_filename())
        throw OutputError("the path names no file");
    const fs::path folder = target.parent_path();

    TemporaryFile temp;
    FilePtr file;
    bool foldersMade = false;
    for (int attempt = 0; attempt < 8 && !file; ++attempt) {
        temp.path = folder / temporaryName();
        errno = 0;
        file.reset(createExclusive(temp.path));
        // A missing folder is made on the first failure only, so that a file in an existing
        // folder costs no extra look-up.
        if (!file && errno == ENOENT && !foldersMade && !folder.empty()) {
            std::error_code ec;
            fs::create_directories(folder, ec);
            if (ec)
                throw OutputError(folderProblem(folder, ec));
            foldersMade = true;
            continue;
        }
        if (!file && errno == ENOTDIR)
            throw OutputError(folderProblem(folder, std::make_error_code(std::errc::not_a_directory)));
        if (!file && errno != EEXIST)
            break;
    }
    if (!file) {
        int error = errno;
        temp.path.clear();
        throw OutputError(reasonOf(error ? error : EIO));
    }
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        int error = errno;
        file.reset();
        throw OutputError(reasonOf(error ? error : EIO));
    }
    errno = 0;
    if (std::fclose(file.release()) != 0) {
        int error = errno;
        throw OutputError(reasonOf(error ? error : EIO));
    }

    // Checked last, so that nothing between the check and the rename takes long.
    if (!sourceText.empty() && sameFile(target, fileSystemPath(sourceText)))
        throw OutputError("it is the presentation being converted, which is kept as it is");

    std::error_code ec;
    fs::rename(temp.path, target, ec);
    if (ec == std::errc::is_a_directory)
        throw OutputError("a folder of that name is in the way");
    if (ec)
        throw OutputError(ec.message());
    temp.kept = true;
}

}  // namespace lectavo::convert
