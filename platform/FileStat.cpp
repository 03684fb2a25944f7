// SPDX-License-Identifier: MIT
#include "FileStat.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <memory>

#include "FileNames.h"

namespace lectavo::platform {

namespace {

std::optional<FileStat> statAt(int dirfd, const QByteArray& path, const QString& name)
{
    struct statx sx {};
    if (::statx(dirfd, path.constData(), AT_STATX_SYNC_AS_STAT, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0)
        return std::nullopt;
    FileStat st;
    st.name = name;
    st.isDirectory = S_ISDIR(sx.stx_mode);
    st.size = st.isDirectory ? 0 : sx.stx_size;
    st.modifyTime = sx.stx_mtime.tv_sec;
    if (sx.stx_mask & STATX_BTIME)
        st.birthTime = sx.stx_btime.tv_sec;
    return st;
}

}  // namespace

std::optional<FileStat> statPath(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    const auto bytes = nativeName(path);
    if (!bytes)
        return std::nullopt;
    QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    return statAt(AT_FDCWD, *bytes, name);
}

bool isDirectory(const QString& path)
{
    const auto stat = statPath(path);
    return stat && stat->isDirectory;
}

bool forEachEntry(const QString& folder, const std::function<bool(const QString& name)>& wanted,
                  const std::function<void(const FileStat&)>& visit)
{
    const auto folderBytes = nativeName(folder);
    if (!folderBytes)
        return false;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folderBytes->constData()), ::closedir);
    if (!dir)
        return false;
    int fd = ::dirfd(dir.get());
    while (const dirent* entry = ::readdir(dir.get())) {
        QByteArray raw(entry->d_name);
        if (raw == "." || raw == "..")
            continue;
        QString name = nameFromNative(raw);
        if (!wanted(name))
            continue;
        auto st = statAt(fd, raw, name);
        if (!st)
            continue;  // vanished since it was listed
        visit(*st);
    }
    return true;
}

}  // namespace lectavo::platform
