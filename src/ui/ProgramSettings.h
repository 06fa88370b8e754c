// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSettings>
#include <QString>

namespace pelmora {

// The program's settings file, ~/.config/Pelmora/Pelmora.conf; each part of
// the window keeps its values in a group of its own there.
QSettings ProgramSettings();

// Once at start, before anything reads settings. QSettings opens a named
// pipe put in a settings file's place for reading and waits for a writer
// for good; a device or a huge file is no settings file either. When one of
// the files that would be read is such a file, every setting of this run
// (the program's and Qt's file dialog's) lives in an empty folder of its
// own instead, so the window starts with the defaults and the odd file is
// left as it is. Returns, and remembers for SettingsRefusal, the status
// bar's text saying so; empty when the files may be read.
QString GuardSettingsFiles();

// What the last GuardSettingsFiles found; empty when the files were fine.
QString SettingsRefusal();

} // namespace pelmora
