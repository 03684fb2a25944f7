// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

// File names in the window. A name is the operating system's own (bytes here); the window keeps
// it as a QString in which each byte that is not part of valid UTF-8 is the lone surrogate
// U+DC80..U+DCFF, so that a listed file is always the file the system named. Qt's own
// conversions (QFile::decodeName, QUrl::toLocalFile) would turn such a byte into U+FFFD and
// name another file; these functions take their place.
namespace lectavo::platform {

// The name text of a name the operating system gave as bytes.
QString nameFromNative(const QByteArray& bytes);

// The bytes of a name text for the operating system's calls; nullopt when no file can have
// that name, and then `why` (when given) says why in words.
std::optional<QByteArray> nativeName(const QString& name, QString* why = nullptr);

// A name text, or a message that holds one, as people read it: a carried byte as "\xFF".
QString readableName(const QString& text);

// The local file a file: URL names (a drop, a desktop hand-over), its bytes kept.
QString nameFromFileUrl(const QUrl& url);

// The name a path that Qt decoded itself (a file dialog's answer) stands for. Qt turns each byte
// that is not UTF-8 into U+FFFD; where a part of the path holds U+FFFD and one entry of its
// folder decodes to it that way, that entry's own name takes its place. nullopt when several
// entries decode to the same part: which one was meant cannot be told.
std::optional<QString> nameFromDecoded(const QString& path);

// The program's arguments after its name, as name texts (argv after QApplication took its own).
QStringList argumentNames(int argc, char** argv);

}  // namespace lectavo::platform
