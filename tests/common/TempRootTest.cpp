#include "support/TempRoot.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace qmz3::test {
namespace {

// What a killed run of the program from the staged tree leaves there (work copies in TEMP, a
// project in DATA) never reaches a test's tree. The files planted here have names of this
// process alone, so that tests running beside it are not disturbed.
TEST(TempRoot, StartsFromTheShippedStateWhateverTheStagedTreeHolds)
{
    const QString tag = QString::number(QCoreApplication::applicationPid());
    const QStringList planted = {u"QMZ3/ST/TEMP/残り"_s + tag + u".SD3"_s,
                                 u"QMZ3/ST/DATA/残り"_s + tag + u".SD3"_s};
    struct Cleanup
    {
        QStringList files;
        ~Cleanup()
        {
            for (const QString &f : files) {
                QFile::remove(f);
            }
        }
    } cleanup;
    for (const QString &relative : planted) {
        const QString file = stagedTree() + u'/' + relative;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        cleanup.files << file;
    }

    TempRoot tree;
    ASSERT_TRUE(tree.isValid());
    for (const char *folder : {"QMZ3/ST/TEMP", "QMZ3/ST/DATA", "QMZ3/ST/SYSTEM"}) {
        const QDir dir(tree.path(QString::fromLatin1(folder)));
        EXPECT_TRUE(dir.exists()) << folder;
        EXPECT_EQ(dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).join(u' ').toStdString(), "")
            << folder;
    }
    EXPECT_TRUE(QFile::exists(tree.path(u"QMZ3/MST/鉄骨部材マスター.SD3"_s)));
}

} // namespace
} // namespace qmz3::test
