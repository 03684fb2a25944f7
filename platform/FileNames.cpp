// SPDX-License-Identifier: MIT
#include "FileNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#ifndef Q_OS_WIN
#include <dirent.h>

#include <memory>
#endif

#include "lectavo/convert/FileName.h"

namespace lectavo::platform {

namespace {

QString qt(const std::u16string& text) { return QString::fromStdU16String(text); }

}  // namespace

QString nameFromNative(const QByteArray& bytes)
{
#ifdef Q_OS_WIN
    return QString::fromLocal8Bit(bytes);
#else
    return qt(convert::nameFromBytes(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
#endif
}

std::optional<QByteArray> nativeName(const QString& name, QString* why)
{
    try {
#ifdef Q_OS_WIN
        convert::toFileSystemPath(name.toStdU16String());
        return name.toLocal8Bit();
#else
        return QByteArray::fromStdString(convert::nameToBytes(name.toStdU16String()));
#endif
    } catch (const convert::NameError& e) {
        if (why)
            *why = QString::fromUtf8(e.what());
        return std::nullopt;
    }
}

QString readableName(const QString& text)
{
    QString shown = qt(convert::readableName(text.toStdU16String()));
    return shown.replace(QChar(u'\0'), QStringLiteral("\\x00"));
}

QString nameFromFileUrl(const QUrl& url)
{
#ifdef Q_OS_WIN
    return QDir::toNativeSeparators(url.toLocalFile());
#else
    // A host other than this one keeps Qt's reading ("//host/path").
    if (!url.host().isEmpty() && url.host() != QLatin1String("localhost"))
        return url.toLocalFile();
    return nameFromNative(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
#endif
}

std::optional<QString> nameFromDecoded(const QString& path)
{
#ifdef Q_OS_WIN
    return path;
#else
    constexpr QChar kReplacement(0xFFFD);
    if (!path.contains(kReplacement))
        return path;
    const QStringList parts = path.split(QLatin1Char('/'));
    QString result;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        QString found = part;
        const QString folder = i == 0 ? QStringLiteral(".") : result.isEmpty() ? QStringLiteral("/") : result;
        const auto folderBytes = part.contains(kReplacement) ? nativeName(folder) : std::nullopt;
        if (folderBytes) {
            std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folderBytes->constData()), ::closedir);
            int matches = 0;
            while (dir && matches < 2) {
                const dirent* entry = ::readdir(dir.get());
                if (!entry)
                    break;
                const QByteArray raw(entry->d_name);
                if (QFile::decodeName(raw) == part) {
                    found = nameFromNative(raw);
                    ++matches;
                }
            }
            if (matches > 1)
                return std::nullopt;
        }
        result += (i == 0 ? QString() : QStringLiteral("/")) + found;
    }
    return result;
#endif
}

QStringList argumentNames(int argc, char** argv)
{
#ifdef Q_OS_WIN
    // Windows hands the program UTF-16 arguments, which Qt keeps as they are.
    (void)argc;
    (void)argv;
    return QCoreApplication::arguments().mid(1);
#else
    QStringList names;
    for (int i = 1; i < argc; ++i)
        names << nameFromNative(QByteArray(argv[i]));
    return names;
#endif
}

}  // namespace lectavo::platform
