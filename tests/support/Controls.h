// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <stdexcept>
#include <string>

namespace pelmora::testing {

// The object named name inside root (a window, a frame), found as the
// program names it for tests and screen readers. A missing one fails the
// test that asked.
template <class T> T* Control(const QObject& root, const char* name) {
    T* found = root.findChild<T*>(QString::fromLatin1(name));
    if (!found)
        throw std::runtime_error("no " + std::string(T::staticMetaObject.className()) + " named " +
                                 name);
    return found;
}

} // namespace pelmora::testing
