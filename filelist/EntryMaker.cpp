// SPDX-License-Identifier: MIT
#include "EntryMaker.h"

#include <algorithm>

#include "FileNames.h"
#include "lectavo/convert/PresentationExtensions.h"

namespace lectavo::filelist {

namespace {

#ifdef Q_OS_WIN
constexpr QChar kSeparator = QLatin1Char('\\');
#else
constexpr QChar kSeparator = QLatin1Char('/');
#endif

// Where a path's last part begins: after its last separator (on Windows also a backslash or the drive colon).
qsizetype nameStart(const QString& path)
{
#ifdef Q_OS_WIN
    qsizetype at = -1;
    for (QChar c : {QLatin1Char('\\'), QLatin1Char('/'), QLatin1Char(':')})
        at = std::max(at, path.lastIndexOf(c));
    return at + 1;
#else
    return path.lastIndexOf(kSeparator) + 1;
#endif
}

}  // namespace

FileEntry entryFromStat(const QString& path, const platform::FileStat& stat, const TimeFormat& format)
{
    FileEntry e;
    e.checked = true;
    e.name = platform::readableName(path.mid(nameStart(path)));
    e.path = path;
    e.size = sizeText(stat.size);
    e.buildTime = stat.birthTime ? timeText(*stat.birthTime, format) : QString();
    e.modifyTime = timeText(stat.modifyTime, format);
    return e;
}

std::optional<FileEntry> makeFileEntry(const QString& path, const TimeFormat& format)
{
    auto stat = platform::statPath(path);
    if (!stat)
        return std::nullopt;
    return entryFromStat(path, *stat, format);
}

const std::vector<QString>& presentationExtensions()
{
    static const std::vector<QString> extensions = [] {
        std::vector<QString> list;
        for (std::string_view e : convert::kPresentationExtensions)
            list.push_back(QString::fromLatin1(e.data(), static_cast<qsizetype>(e.size())));
        return list;
    }();
    return extensions;
}

bool hasPresentationExtension(const QString& name)
{
    const QStringView fileName = QStringView(name).mid(nameStart(name));
    return convert::hasPresentationExtension(std::u16string_view(reinterpret_cast<const char16_t*>(fileName.utf16()),
                                                                 static_cast<std::size_t>(fileName.size())));
}

QString joinPath(const QString& folder, const QString& name)
{
    if (folder.endsWith(kSeparator))
        return folder + name;
    return folder + kSeparator + name;
}

std::vector<FileEntry> scanFolder(const QString& folder, const TimeFormat& format)
{
    std::vector<FileEntry> entries;
    platform::forEachEntry(folder, hasPresentationExtension, [&](const platform::FileStat& stat) {
        entries.push_back(entryFromStat(joinPath(folder, stat.name), stat, format));
    });
    return entries;
}

}  // namespace lectavo::filelist
