// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace lectavo::filelist {

// One row of the file list. The texts are fixed when the entry is made; only
// Name can be rewritten later by the user.
struct FileEntry {
    bool checked = true;
    QString name;  // as people read it; a byte of the file's name that is not UTF-8 shows as "\xFF"
    QString path;  // the file's own name (see FileNames.h), which the conversion opens
    QString size;
    QString buildTime;
    QString modifyTime;

    // The text of column 0..4: Name, Path, Size, Build Time, ModifyTime.
    const QString& text(int column) const;
};

}  // namespace lectavo::filelist
