// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace pelmora {

class SourceFileCommands;

// The program named on the command line (pelmora FILE), from the arguments
// Qt has left (its own options taken out): the first that is no option, or
// the first after "--". Empty when there is none.
QString StartFile(const QStringList& arguments);

// Opens that file in the new window as File > Open would, with its
// messages; nothing happens when no file was named.
void OpenStartFile(SourceFileCommands& sourceFiles, const QStringList& arguments);

} // namespace pelmora
