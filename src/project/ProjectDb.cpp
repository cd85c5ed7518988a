#include "project/ProjectDb.h"

#include "project/Upgrade.h"

namespace qmz3::project {

QString slotTable(int slot)
{
    static const char16_t *const names[SlotCount] = {
        u"バージョン",         u"拾い（Ｃ１）",       u"拾い（Ｃ９）",     u"節階基準",
        u"登録リスト（Ｄ１）", u"登録リスト（Ｄ９）", u"物件概要１",       u"物件概要２加工",
        u"隅肉サイズ",         u"計算情報",           u"物件概要２材質",   u"物件概要２部位",
        u"物件材種マスター",   u"物件材料マスター",   u"物件溶接マスター", u"物件概要３塗装",
        u"物件概要３耐火",     u"物件メモマスター",   u"継手コード名称",   u"節階変換",
    };
    if (slot < 0 || slot >= SlotCount) {
        return {};
    }
    return QString::fromUtf16(names[slot]);
}

bool ProjectDb::open(const QString &file, bool readOnly)
{
    if (cn.isOpen()) {
        lastError = QStringLiteral("the project connection is already open");
        return false;
    }
    if (!cn.open(file, readOnly ? db::Connection::Mode::ReadOnly : db::Connection::Mode::ReadWrite)) {
        lastError = cn.lastError();
        return false;
    }
    if (!readOnly) {
        UpgradeBukkenFile(cn);
    }
    for (int slot = 0; slot < SlotCount; ++slot) {
        if (!recordsets[slot].open(cn, slotTable(slot))) {
            lastError = recordsets[slot].lastError();
            cn.close();
            return false;
        }
    }
    for (int slot = 0; slot < SlotCount; ++slot) {
        if (slot == SlotVersion || slot == SlotGaiyou1) {
            continue;
        }
        if (!recordsets[slot].requery() || !recordsets[slot].setIndex(QStringLiteral("PrimaryKey"))) {
            lastError = recordsets[slot].lastError();
            cn.close();
            return false;
        }
    }
    HeaderTable.clear();
    return true;
}

bool ProjectDb::close()
{
    bool ok = true;
    for (db::Recordset &rs : recordsets) {
        ok = rs.close() && ok;
    }
    return cn.close() && ok;
}

bool ProjectDb::reopenHeader(SheetKind kind)
{
    const int slot = headerSlot(kind);
    db::Recordset &rs = recordsets[slot];
    if (rs.isOpen()) {
        rs.close();
    }
    HeaderTable = slotTable(slot);
    return rs.open(cn, HeaderTable);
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
