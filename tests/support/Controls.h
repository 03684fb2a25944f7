// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <stdexcept>
#include <string>

namespace lectavo::testing {

// The control of `form` named `name`; throws when the form has no such control of type T.
template <class T> T* control(const QObject& form, const char* name)
{
    T* found = form.findChild<T*>(QString::fromLatin1(name));
    if (!found)
        throw std::logic_error(std::string("no control named ") + name);
    return found;
}

}  // namespace lectavo::testing
