#include "support/TempRoot.h"

#include "common/Hook.h"
#include "common/ui/ApplicationRules.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

QString &userConfigFolder()
{
    static QString folder;
    return folder;
}

// A program whose tests set QMZ3_TEST_SCREEN (as "1366x768", before main) runs on an offscreen
// screen of that size instead of the platform's default one. The screen's file lies in the
// program's own folder: test programs running side by side never share it.
void useTestScreen(const QString &folder)
{
    const QByteArray size = qgetenv("QMZ3_TEST_SCREEN");
    const QList<QByteArray> wh = size.split('x');
    if (wh.size() != 2 || wh[0].toInt() <= 0 || wh[1].toInt() <= 0) {
        return;
    }
    const QString config = folder + QStringLiteral("/test-screen-%1.json").arg(QString::fromLatin1(size));
    QSaveFile file(config);
    if (!file.open(QIODevice::WriteOnly)) {
        return;
    }
    file.write(R"({"screens": [{"name": "test", "x": 0, "y": 0, "width": )" + wh[0] + R"(, "height": )" +
               wh[1] + R"(, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    if (!file.commit()) {
        return;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
}

} // namespace

namespace qmz3::test {

QString userConfigHome()
{
    return userConfigFolder();
}

} // namespace qmz3::test

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    }
    // The program keeps its recent-file list in the user's settings. Every test program gets a
    // settings folder of its own, set before anything reads one, so that no test ever writes into
    // the list of the user who runs the suite.
    const QString given = qEnvironmentVariable("XDG_CONFIG_HOME");
    userConfigFolder() = QDir::isAbsolutePath(given) ? given : QDir::homePath() + QStringLiteral("/.config");
    QTemporaryDir config;
    if (!config.isValid()) {
        return 2;
    }
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    // Output files go to the documents folder until the user picks another: the test program's
    // own, so that no test writes among the documents of the user who runs the suite.
    const QString documents = config.path() + QStringLiteral("/Documents");
    QFile userDirs(config.path() + QStringLiteral("/user-dirs.dirs"));
    if (!QDir().mkpath(documents) || !userDirs.open(QIODevice::WriteOnly) ||
        userDirs.write("XDG_DOCUMENTS_DIR=\"" + QFile::encodeName(documents) + "\"\n") < 0) {
        return 2;
    }
    userDirs.close();
    useTestScreen(config.path());
    QApplication app(argc, argv);
    // Every window follows the program's rules (closing, the wheel, the tab order), in every test as
    // in the program, installed by the same call.
    qmz3::common::installApplicationRules(app);
    ::testing::InitGoogleMock(&argc, argv);
    // A hook called before anything installed it is a wiring fault: the test that reaches it fails.
    qmz3::common::setUnwiredHookHandler(
        [](const char *name) { ADD_FAILURE() << "hook called before it was installed: " << name; });
    return RUN_ALL_TESTS();
}
