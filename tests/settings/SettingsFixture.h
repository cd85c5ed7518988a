#pragma once

#include "db/Connection.h"
#include "support/TempRoot.h"

#include <QFile>

#include <gtest/gtest.h>

namespace qmz3::test {

// A copy of the shipped calculation master (the schema every store shares, with its rows) opened
// as a settings store, in a fresh staged tree.
class SettingsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        m_file = m_root.path(QStringLiteral("QMZ3/ST/TEMP/設定.SD3"));
        ASSERT_TRUE(QFile::copy(m_root.path(QStringLiteral("QMZ3/MST/鉄骨計算マスター.SD3")), m_file));
        QFile::setPermissions(m_file, QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(m_cn.open(m_file)) << qPrintable(m_cn.lastError());
    }

    void exec(const QString &sql, const QVariantList &params = {})
    {
        ASSERT_TRUE(m_cn.exec(sql, params)) << qPrintable(m_cn.lastError()) << " in " << qPrintable(sql);
    }
    QVariant one(const QString &sql, const QVariantList &params = {})
    {
        const db::Lookup<QVariant> v = m_cn.scalar(sql, params);
        EXPECT_FALSE(v.failed()) << qPrintable(m_cn.lastError()) << " in " << qPrintable(sql);
        return v.failed() ? QVariant() : v.value();
    }
    // Makes a write of the table fail from now on, as a full disk would: op is INSERT, UPDATE or
    // DELETE, when an SQL condition on NEW or OLD.
    void failWrites(const QString &table, const QString &op, const QString &when = QStringLiteral("1"))
    {
        exec(QStringLiteral("CREATE TRIGGER \"fail_%1_%2\" BEFORE %2 ON \"%1\" WHEN %3 "
                            "BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                 .arg(table, op, when));
    }

    TempRoot m_root;
    QString m_file;
    db::Connection m_cn;
};

} // namespace qmz3::test
