#include "sheets/SheetUndo.h"

#include "common/Dialogs.h"
#include "common/Paths.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace qmz3::sheets {

namespace {

int g_levels[3] = {0, 0, 0}; // by UndoKind

bool validKind(UndoKind kind)
{
    return kind == UndoKind::TakeOff || kind == UndoKind::ReferenceList;
}

int &levelOf(UndoKind kind)
{
    return g_levels[static_cast<int>(kind)];
}

constexpr quint32 GridDataMagic = 0x51475244; // "QGRD"
constexpr quint32 GridDataVersion = 1;

} // namespace

QString UndoKindName(UndoKind kind)
{
    switch (kind) {
    case UndoKind::TakeOff:
        return QStringLiteral("C9");
    case UndoKind::ReferenceList:
        return QStringLiteral("D9");
    case UndoKind::None:
        break;
    }
    return {};
}

QString UndoFilePath(UndoKind kind, int level)
{
    return common::tempDir() + u'/' + UndoKindName(kind) + u'_' +
           QString::number(level).rightJustified(2, u'0') + QStringLiteral(".Tmp");
}

int undoLevel(UndoKind kind)
{
    return validKind(kind) ? levelOf(kind) : 0;
}

void resetUndoLevels()
{
    levelOf(UndoKind::TakeOff) = levelOf(UndoKind::ReferenceList) = 0;
}

void UndoAdvance(UndoKind kind)
{
    if (!validKind(kind)) {
        return;
    }
    if (levelOf(kind) < UndoMaxLevel) {
        ++levelOf(kind);
        return;
    }
    QFile::remove(UndoFilePath(kind, 1));
    for (int level = 2; level <= UndoMaxLevel; ++level) {
        if (QFile::exists(UndoFilePath(kind, level))) {
            QFile::rename(UndoFilePath(kind, level), UndoFilePath(kind, level - 1));
        }
    }
}

bool UndoSave(const SheetDocument &doc, UndoKind kind, bool truncate)
{
    if (!validKind(kind)) {
        return false;
    }
    UndoAdvance(kind);
    const bool ok = saveGridData(doc, UndoFilePath(kind, levelOf(kind)));
    if (truncate) {
        UndoClear(levelOf(kind) + 1, kind);
    }
    return ok;
}

void UndoClear(int fromLevel, UndoKind kind)
{
    if (!validKind(kind)) {
        return;
    }
    if (fromLevel <= 0) {
        // Exactly our own snapshot names: TEMP also holds the work copies of projects.
        const QRegularExpression own(QStringLiteral("^") + UndoKindName(kind) +
                                         QStringLiteral("_\\d\\d\\.Tmp$"),
                                     QRegularExpression::CaseInsensitiveOption);
        const QDir dir(common::tempDir());
        const QStringList names = dir.entryList(QDir::Files | QDir::Hidden);
        for (const QString &name : names) {
            if (own.match(name).hasMatch()) {
                QFile::remove(dir.filePath(name));
            }
        }
        levelOf(kind) = 0;
        return;
    }
    for (int level = fromLevel; level <= UndoMaxLevel; ++level) {
        QFile::remove(UndoFilePath(kind, level));
    }
}

bool UndoLoad(SheetDocument &doc, UndoKind kind, int direction)
{
    if (!validKind(kind)) {
        return false;
    }
    const int previous = levelOf(kind);
    levelOf(kind) += direction == 0 ? -1 : 1;
    const int level = levelOf(kind);
    if (level >= 1 && QFile::exists(UndoFilePath(kind, level))) {
        return loadGridData(doc, UndoFilePath(kind, level));
    }
    auto &d = common::dialogs();
    if (direction == 1) {
        levelOf(kind) = previous;
        d.message(QStringLiteral("やり直しできません。"), QString(), common::Dialogs::Icon::Information,
                  common::Dialogs::Buttons::Ok, common::Dialogs::Answer::Ok);
    } else {
        levelOf(kind) = 1;
        d.message(QStringLiteral("元に戻りません。"), QString(), common::Dialogs::Icon::Information,
                  common::Dialogs::Buttons::Ok, common::Dialogs::Answer::Ok);
    }
    return false;
}

bool undoEnabled(UndoKind kind)
{
    return undoLevel(kind) >= 2;
}

bool redoEnabled(UndoKind kind)
{
    return validKind(kind) && QFile::exists(UndoFilePath(kind, levelOf(kind) + 1));
}

bool saveGridData(const SheetDocument &doc, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    QDataStream out(&file);
    out.setVersion(QDataStream::Qt_6_0);
    // Only the rows up to the last one holding text are written; the rest is the row count.
    const int last = doc.lastDataRow();
    out << GridDataMagic << GridDataVersion << qint32(doc.rowCount()) << qint32(last);
    for (int r = 1; r <= last; ++r) {
        out << doc.row(r);
    }
    return out.status() == QDataStream::Ok && file.commit();
}

bool loadGridData(SheetDocument &doc, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0, version = 0;
    qint32 rows = 0, last = 0;
    in >> magic >> version >> rows >> last;
    if (magic != GridDataMagic || version != GridDataVersion || rows < 0 || last < 0 || last > rows) {
        return false;
    }
    QVector<QStringList> data(last);
    for (int r = 0; r < last; ++r) {
        in >> data[r];
    }
    if (in.status() != QDataStream::Ok) {
        return false;
    }
    doc.setRowCount(0);
    doc.setRowCount(rows);
    for (int r = 0; r < last; ++r) {
        doc.setRow(r + 1, data[r]);
    }
    return true;
}

} // namespace qmz3::sheets
