#pragma once

#include "project/ProjectDb.h"
#include "support/TempRoot.h"

#include <QFile>

#include <gtest/gtest.h>

namespace qmz3::test {

// A project file made from the staged template in a temporary tree, opened on its own
// connection and slots.
class ProjectFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        m_file = m_root.path(QStringLiteral("QMZ3/ST/TEMP/試験物件.SD3"));
        ASSERT_TRUE(QFile::copy(m_root.path(QStringLiteral("QMZ3/MST/鉄骨空ＤＢ.SD3")), m_file));
        QFile::setPermissions(m_file, QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(m_project.open(m_file)) << qPrintable(m_project.lastError());
    }
    void TearDown() override
    {
        if (m_project.isOpen()) {
            m_project.close();
        }
    }

    // Runs statements on the project connection; every value bound.
    void exec(const QString &sql, const QVariantList &params = {})
    {
        ASSERT_TRUE(m_project.connection().exec(sql, params))
            << qPrintable(m_project.connection().lastError()) << " in " << qPrintable(sql);
    }
    // Reopens the slots, as the program does after it has written tables directly.
    void reopen()
    {
        m_project.close();
        ASSERT_TRUE(m_project.open(m_file)) << qPrintable(m_project.lastError());
    }

    TempRoot m_root;
    QString m_file;
    project::ProjectDb m_project;
};

} // namespace qmz3::test
