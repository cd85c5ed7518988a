#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace qmz3::db {
class Connection;
}

namespace qmz3::overview {

// The lists of the member reference window, read from the project's copies of the member masters
// or (master variant) from the member master file's own tables, on the window's own connection.
class BuzaiRefData
{
public:
    BuzaiRefData(db::Connection &cn, bool master) : m_cn(cn), m_master(master) {}

    struct Kind
    {
        QString code, name;
    };
    // A list that could not be read whole holds what was read, and error (when given and still
    // empty) says why.
    // Kinds of a class (1 steel, 2 bolt, 3 weld) in code order (Zaisyu_ListSet).
    QVector<Kind> kinds(int bunrui, QString *error = nullptr) const;
    // Rows of the size list: kind, A, B, C, D as texts with one decimal, in size order (Size_ListSet).
    QVector<QStringList> sizes(const QString &code, QString *error = nullptr) const;
    // Rows of the weld list: kind and weld size, for one joint code (Yosetu_ListSet).
    QVector<QStringList> welds(const QString &code, int joint, QString *error = nullptr) const;
    // The unit text of a kind ("個", "ｍ", "㎡"); nothing when the kind is missing or not read.
    [[nodiscard]] bool unitText(int bunrui, const QString &code, QString &unit,
                                QString *error = nullptr) const;
    // Captions of the joint options 1..3: the code digit, ":" and the joint name (eight blanks when
    // the code is missing). The master variant keeps its design captions. A name that cannot be
    // read stays blank and error (when given) says why.
    QStringList jointCaptions(QString *error = nullptr) const;

private:
    void tellFailure(QString *error) const;
    QString table(const char16_t *project, const char16_t *master) const;
    db::Connection &m_cn;
    bool m_master;
};

// GetTaniName: 0 "個", 1 "ｍ", 2 "㎡", anything else empty.
QString GetTaniName(const QVariant &code);

} // namespace qmz3::overview
