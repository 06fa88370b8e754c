// SPDX-License-Identifier: GPL-3.0-or-later
#include "aids/AidsCommands.h"

#include "aids/core/DelayDesigner.h"
#include "ui/Toolkit.h"

#include <QStringList>

namespace pelmora {

void RunDelayDesigner(Toolkit& toolkit, std::int16_t& delayLabelCount,
                      const InsertTextFn& insertText) {
    const QString answer = toolkit.InputBox(
        QStringLiteral("How many milliseconds of delay do you want?"), QStringLiteral("Delay"));
    // The counter goes in by reference and DesignDelay advances it when it makes a routine, so the
    // window's own counter must be passed and not a copy.
    const DelayDecision decision = DesignDelay(answer.toStdString(), delayLabelCount);
    switch (decision.What) {
    case DelayDecision::Action::Nothing:
        break;
    case DelayDecision::Action::TooLong:
        toolkit.MessageBox(QStringLiteral("Cool down, dude!!"), MsgButtons::Ok, MsgIcon::None);
        break;
    case DelayDecision::Action::Insert:
        // Calling an empty std::function throws, so an unwired editor is skipped.
        if (insertText)
            insertText(QString::fromStdString(decision.Text));
        break;
    }
}

void StartCalculator(Toolkit& toolkit) {
    // The order is the order of preference: the first name that is found is used.
    static const QStringList Calculators = {
        QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
        QStringLiteral("galculator"),       QStringLiteral("qalculate-gtk"),
        QStringLiteral("mate-calc"),        QStringLiteral("xcalc")};
    for (const QString& name : Calculators) {
        const QString path = toolkit.FindProgram(name);
        if (path.isEmpty())
            continue;
        // A program that is found but does not start ends the search with a message; the names
        // after it are not tried.
        if (!toolkit.StartProgram(path, {}))
            toolkit.MessageBox(QStringLiteral("The calculator %1 could not be started.").arg(name),
                               MsgButtons::Ok, MsgIcon::Critical);
        return;
    }
    // Reached only when none of the names was found, so the message can offer the whole list.
    toolkit.MessageBox(QStringLiteral("No calculator program was found. Install one of %1.")
                           .arg(Calculators.join(QStringLiteral(", "))),
                       MsgButtons::Ok, MsgIcon::Information);
}

} // namespace pelmora
