#include <QApplication>
#include <QFont>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("QMZ3"));
    QApplication::setApplicationName(QStringLiteral("ST"));
    QApplication::setFont(QFont(QStringLiteral("Noto Sans Mono CJK JP"), 9));

    QMainWindow launcher;
    launcher.setObjectName(QStringLiteral("Frm_STMAIN"));
    launcher.setWindowTitle(QStringLiteral("QMZ/ST for Windows Ver.3.0"));
    launcher.showMaximized();
    return app.exec();
}
