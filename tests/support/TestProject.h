#pragma once

#include "common/Dialogs.h"
#include "db/Connection.h"
#include "support/TempRoot.h"

#include <QFile>
#include <QStringList>
#include <QVariant>

#include <initializer_list>
#include <utility>

namespace qmz3::test {

// Records every message box and answers with its default.
class RecordingDialogs : public common::Dialogs
{
public:
    Answer message(const QString &text, const QString &, Icon, Buttons, Answer answer) override
    {
        texts << text;
        return answer;
    }
    QString openFile(const FileDialogRequest &) override { return {}; }
    QString saveFile(const FileDialogRequest &) override { return {}; }
    QString chooseFolder(const FileDialogRequest &) override { return {}; }
    QStringList texts;
};

using Fields = std::initializer_list<std::pair<const char16_t *, QVariant>>;

// A project file made from the staged template in a temporary tree, filled row by row.
class TestProject
{
public:
    TestProject()
    {
        const QString file = root.path(QStringLiteral("QMZ3/ST/TEMP/テスト.SD3"));
        ok = root.isValid() && QFile::copy(root.path(QStringLiteral("QMZ3/MST/鉄骨空ＤＢ.SD3")), file) &&
             cn.open(file);
    }

    void insert(const QString &table, Fields fields)
    {
        QStringList columns, marks;
        QVariantList values;
        for (const auto &[name, value] : fields) {
            columns << db::quoteIdentifier(QString::fromUtf16(name));
            marks << QStringLiteral("?");
            values << value;
        }
        const bool done = cn.exec(QStringLiteral("INSERT INTO ") + db::quoteIdentifier(table) +
                                      QStringLiteral(" (") + columns.join(u',') +
                                      QStringLiteral(") VALUES (") + marks.join(u',') + QStringLiteral(")"),
                                  values);
        if (!done) {
            errors << cn.lastError();
        }
    }

    TempRoot root;
    db::Connection cn;
    bool ok = false;
    QStringList errors;
};

} // namespace qmz3::test
