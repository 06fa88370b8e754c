// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ClockCommands.h"

#include "app/WindowRun.h"
#include "control/Pacer.h"
#include "ui/ProgramSettings.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <algorithm>

namespace pelmora {

namespace {

// Builds the clock menu from the ClockChoices table and keeps the stored rate, the run loop's
// clock and the checked item in step. The constructor and a click on an item both end in Choose,
// which does all three. Items is filled in table order, so one index means the same choice in
// both.
constexpr auto Group = "Clock";
constexpr auto Key = "Hz";

QString Latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<int>(text.size()));
}

} // namespace

ClockCommands::ClockCommands(WindowRun& runs, WindowCommands& commands, QObject* parent)
    : CommandGroup(commands, parent), Runs(runs) {
    QMenu* menu = commands.Submenu(CommandId::Clock);
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    for (const ClockChoice& choice : ClockChoices) {
        QAction* item = menu->addAction(Latin1(choice.Text));
        item->setObjectName(Latin1(choice.Name));
        item->setCheckable(true);
        group->addAction(item);
        const std::int64_t hz = choice.Hz;
        connect(item, &QAction::triggered, this, [this, hz] { Choose(hz); });
        Items.push_back(item);
    }
    // Comes after the loop, because Choose marks only the items already in Items.
    Choose(LoadHz());
}

std::int64_t ClockCommands::LoadHz() {
    QSettings settings = ProgramSettings();
    settings.beginGroup(QString::fromLatin1(Group));
    bool ok = false;
    const qlonglong hz = settings.value(QString::fromLatin1(Key), 0).toLongLong(&ok);
    // A stored rate that the table lacks reads as 0, so the clock never runs at a rate no item
    // shows.
    const bool offered = std::any_of(ClockChoices.begin(), ClockChoices.end(),
                                     [hz](const ClockChoice& c) { return c.Hz == hz; });
    return ok && offered ? hz : 0;
}

void ClockCommands::SaveHz(std::int64_t hz) {
    QSettings settings = ProgramSettings();
    settings.beginGroup(QString::fromLatin1(Group));
    settings.setValue(QString::fromLatin1(Key), static_cast<qlonglong>(hz));
}

void ClockCommands::Choose(std::int64_t hz) {
    // At start hz comes from LoadHz itself, so nothing is written.
    if (hz != LoadHz())
        SaveHz(hz);
    Runs.SetClock(hz);
    // setChecked emits toggled and not triggered, so this does not call Choose again.
    for (std::size_t i = 0; i < Items.size(); ++i)
        Items[i]->setChecked(ClockChoices[i].Hz == hz);
}

} // namespace pelmora
