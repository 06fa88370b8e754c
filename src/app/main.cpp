#include "about/AppIcon.h"
#include "control/Simulator.h"
#include "panel/MainWindow.h"
#include "panel/QtToolkit.h"

#include <QApplication>
#include <memory>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Pelmora"));
    QApplication::setApplicationName(QStringLiteral("Pelmora"));
    QApplication::setApplicationVersion(QStringLiteral(PELMORA_VERSION));
    pelmora::InstallDesktopIdentity();

    // Heap-held: the machine's 64 KiB memory and the line map are too big
    // for a comfortable stack frame.
    auto simulator = std::make_unique<pelmora::Simulator>();
    pelmora::QtToolkit toolkit;
    pelmora::MainWindow window(*simulator, toolkit);
    window.ShowWithSplash();
    return QApplication::exec();
}
