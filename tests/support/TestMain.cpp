#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// A program whose tests set QMZ3_TEST_SCREEN (as "1366x768", before main) runs on an offscreen
// screen of that size instead of the platform's default one.
void useTestScreen()
{
    const QByteArray size = qgetenv("QMZ3_TEST_SCREEN");
    const QList<QByteArray> wh = size.split('x');
    if (wh.size() != 2 || wh[0].toInt() <= 0 || wh[1].toInt() <= 0) {
        return;
    }
    const QString config =
        QDir::tempPath() + QStringLiteral("/qmz3-test-screen-%1.json").arg(QString::fromLatin1(size));
    // Replaced in one step: test processes running side by side read a whole file.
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

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    }
    useTestScreen();
    QApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
