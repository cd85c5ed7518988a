#pragma once

#include "common/Paths.h"
#include "common/Progress.h"
#include "db/Connection.h"
#include "print/PrintMainState.h"
#include "print/PrintSettings.h"
#include "print/ReportState.h"
#include "support/ScriptedDialogs.h"
#include "support/TempRoot.h"

#include <QFile>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace qmz3::test {

using PrintFields = std::initializer_list<std::pair<const char16_t *, QVariant>>;

// A project file made from the staged template in a temporary tree, with the print settings row
// of a new project; boxes are scripted, progress silent. printRun is the run a test's reports are
// part of (ReportsTest::runReport), fresh in every test.
class PrintProjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        common::paths().setRoot(root.root());
        common::setProgress(&progress);
        file = root.path(QStringLiteral("QMZ3/ST/TEMP/印刷.SD3"));
        ASSERT_TRUE(QFile::copy(root.path(QStringLiteral("QMZ3/MST/鉄骨空ＤＢ.SD3")), file));
        ASSERT_TRUE(cn.open(file));
        QString error;
        ASSERT_TRUE(print::writePrintInfo(cn, print::PrintSettings(), error)) << error.toStdString();
    }
    void TearDown() override
    {
        common::setProgress(nullptr);
        common::paths().reset();
    }

public:
    void insert(const QString &table, PrintFields fields)
    {
        QStringList columns, marks;
        QVariantList values;
        for (const auto &[name, value] : fields) {
            columns << db::quoteIdentifier(QString::fromUtf16(name));
            marks << QStringLiteral("?");
            values << value;
        }
        ASSERT_TRUE(cn.exec(QStringLiteral("INSERT INTO ") + db::quoteIdentifier(table) +
                                QStringLiteral(" (") + columns.join(u',') + QStringLiteral(") VALUES (") +
                                marks.join(u',') + QStringLiteral(")"),
                            values))
            << cn.lastError().toStdString();
    }
    void exec(const QString &sql, const QVariantList &params = {})
    {
        ASSERT_TRUE(cn.exec(sql, params)) << cn.lastError().toStdString() << " " << sql.toStdString();
    }
    print::PrintSettings stored()
    {
        print::PrintSettings s;
        QString error;
        EXPECT_EQ(print::readPrintInfo(cn, s, error), print::PrintInfoRead::Loaded) << error.toStdString();
        return s;
    }
    void store(const print::PrintSettings &s)
    {
        QString error;
        ASSERT_TRUE(print::writePrintInfo(cn, s, error)) << error.toStdString();
    }

    TempRoot root;
    QString file;
    db::Connection cn;
    ScriptedDialogs dialogs;
    common::SilentProgress progress;
    print::PrintMainState printRun;
};

} // namespace qmz3::test
