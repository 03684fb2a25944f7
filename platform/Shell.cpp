// SPDX-License-Identifier: MIT
#include "Shell.h"

#include <QDesktopServices>
#include <QUrl>

#include "FileNames.h"

namespace lectavo::platform {

void QtShell::openPath(const QString& path)
{
    QUrl url = QUrl::fromLocalFile(path);
#ifndef Q_OS_WIN
    // fromLocalFile would turn a byte of the name that is not UTF-8 into U+FFFD.
    if (const auto bytes = nativeName(path); bytes && bytes->startsWith('/'))
        url = QUrl::fromEncoded("file://" + bytes->toPercentEncoding("/"));
#endif
    QDesktopServices::openUrl(url);
}

void QtShell::openUrl(const QString& url) { QDesktopServices::openUrl(QUrl(url)); }

}  // namespace lectavo::platform
