#include "support/TempRoot.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

QString &userConfigFolder()
{
    static QString folder;
    return folder;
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
    QApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
