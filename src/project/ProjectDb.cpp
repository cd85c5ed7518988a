#include "project/ProjectDb.h"

#include "project/Upgrade.h"

namespace qmz3::project {

QString slotTable(Slot slot)
{
    static const char16_t *const names[SlotCount] = {
        u"バージョン",         u"拾い（Ｃ１）",       u"拾い（Ｃ９）",     u"節階基準",
        u"登録リスト（Ｄ１）", u"登録リスト（Ｄ９）", u"物件概要１",       u"物件概要２加工",
        u"隅肉サイズ",         u"計算情報",           u"物件概要２材質",   u"物件概要２部位",
        u"物件材種マスター",   u"物件材料マスター",   u"物件溶接マスター", u"物件概要３塗装",
        u"物件概要３耐火",     u"物件メモマスター",   u"継手コード名称",   u"節階変換",
    };
    const int i = static_cast<int>(slot);
    if (i < 0 || i >= SlotCount) {
        return {};
    }
    return QString::fromUtf16(names[i]);
}

bool ProjectDb::open(const QString &file, bool readOnly)
{
    if (m_connection.isOpen()) {
        m_lastError = QStringLiteral("the project connection is already open");
        return false;
    }
    if (!m_connection.open(file,
                           readOnly ? db::Connection::Mode::ReadOnly : db::Connection::Mode::ReadWrite)) {
        m_lastError = m_connection.lastError();
        return false;
    }
    if (!readOnly && !UpgradeBukkenFile(m_connection)) {
        m_lastError = m_connection.lastError();
        m_connection.close();
        return false;
    }
    for (int i = 0; i < SlotCount; ++i) {
        if (!m_recordsets[i].open(m_connection, slotTable(Slot(i)))) {
            m_lastError = m_recordsets[i].lastError();
            m_connection.close();
            return false;
        }
    }
    for (int i = 0; i < SlotCount; ++i) {
        if (Slot(i) == Slot::Version || Slot(i) == Slot::Gaiyou1) {
            continue;
        }
        if (!m_recordsets[i].requery() || !m_recordsets[i].setIndex(QStringLiteral("PrimaryKey"))) {
            m_lastError = m_recordsets[i].lastError();
            m_connection.close();
            return false;
        }
    }
    return true;
}

bool ProjectDb::close()
{
    bool ok = true;
    for (db::Recordset &recordset : m_recordsets) {
        ok = recordset.close() && ok;
    }
    return m_connection.close() && ok;
}

bool ProjectDb::reopenHeader(SheetKind kind)
{
    const Slot slot = headerSlot(kind);
    db::Recordset &header = rs(slot);
    if (header.isOpen()) {
        header.close();
    }
    return header.open(m_connection, slotTable(slot));
}

ProjectDb &bukken()
{
    static ProjectDb instance;
    return instance;
}

bool BukkenDB_Open(const QString &workFile)
{
    return bukken().open(workFile);
}

bool BukkenDB_Close()
{
    return bukken().close();
}

} // namespace qmz3::project
