#pragma once

#include "common/Paths.h"
#include "db/Connection.h"
#include "support/TempRoot.h"

#include <QFile>

#include <gtest/gtest.h>

namespace qmz3::test {

// A fresh staged tree whose company member master is open on its own connection.
class MasterFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        common::paths().setRoot(m_root.root());
        m_master = common::mstFile(QStringLiteral("鉄骨部材マスター.SD3"));
        ASSERT_TRUE(m_cn.open(m_master)) << qPrintable(m_cn.lastError());
    }
    void TearDown() override
    {
        m_cn.close();
        common::paths().reset();
    }

    // Rows of a query as texts joined by "|", for comparing stored rows as a whole.
    QStringList rows(const QString &sql, const QVariantList &params = {})
    {
        QStringList out;
        db::Statement st = m_cn.prepare(sql);
        st.bindAll(params);
        EXPECT_TRUE(st.forEachRow([&] {
            QStringList cells;
            for (int c = 0; c < st.columnCount(); ++c) {
                cells.append(st.isNull(c) ? QStringLiteral("<null>") : st.value(c).toString());
            }
            out.append(cells.join(u'|'));
        })) << qPrintable(st.errorText());
        return out;
    }
    QByteArray fileBytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    TempRoot m_root;
    QString m_master;
    db::Connection m_cn;
};

} // namespace qmz3::test
