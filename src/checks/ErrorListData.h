#pragma once

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace qmz3::db {
class Connection;
}

namespace qmz3::checks {

// The findings of エラーリスト as the error list window shows them, with their catalogue texts.
class ErrorListData
{
public:
    // Groups of the count panel: その他, 節階基準, 拾い, 参照リスト.
    enum Group { Other = 0, SetsuKai = 1, Hiroi = 2, Sanshou = 3, GroupCount = 4 };

    struct Entry
    {
        bool ticked = false;
        QString kbn;      // 区分
        QString kbnName;  // group caption of 区分
        QString seq;      // ＳＥＱ as stored
        QString level;    // レベル; "E" for a code missing from the catalogue
        QString column;   // カラム
        QString itemName; // 項目名
        QString remedy;   // 対処
        QString code;     // エラーＮＯ
        QString message;  // メッセージ
        Group group = Other;
    };

    // Reads エラーリスト in the order of its index ErrNo (区分, ＳＥＱ, エラーＮＯ) with the texts of
    // the catalogue. errorsOnly leaves out the findings of level "W". False when a file could not
    // be read; error() tells why.
    [[nodiscard]] bool load(db::Connection &project, const QString &catalogPath, bool errorsOnly);
    QString error() const { return m_error; }

    const QList<Entry> &entries() const { return m_entries; }
    // Unticked findings of a group among the listed ones.
    int untickedCount(Group group) const { return m_unticked[group]; }
    // The row (0-based) the group's option moves to: its first listed row; for a group without
    // rows the row where its rows would be listed (the rows go in 区分 order), the last row when
    // that lies beyond the list; -1 when nothing is listed.
    int firstRow(Group group) const;

    // Stores a tick of the listed row in エラーリスト at once and updates the group's count.
    [[nodiscard]] bool setTicked(db::Connection &project, int row, bool ticked);

    static Group groupOf(const QString &kbn);
    // ErrList_KbnName: the caption of column 3.
    static QString ErrList_KbnName(const QString &kbn);
    // Count label text: the number right-aligned in four characters, blank when 0.
    static QString countText(int count);

private:
    QList<Entry> m_entries;
    std::array<int, GroupCount> m_unticked{};
    QString m_error;
};

// True when エラーリスト has no rows (the window then only says so); nothing when it cannot be
// counted, which must not read as "no errors".
std::optional<bool> errorListIsEmpty(db::Connection &project);

} // namespace qmz3::checks
