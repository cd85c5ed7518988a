#include "checks/UnmatchList.h"

#include "common/Log.h"
#include "db/Connection.h"
#include "db/Statement.h"

namespace qmz3::checks {

using namespace Qt::StringLiterals;

bool UnmatchList::ErrTan_Read(db::Connection &project)
{
    for (auto &list : lists) {
        list.clear();
    }
    db::Statement s = project.prepare(u"SELECT \"識別コード\", \"継手コード\", \"材種コード\", \"サイズＡ\", "
                                      u"\"サイズＢ\", \"サイズＣ\", \"サイズＤ\", "
                                      u"\"材種名称\" FROM \"アンマッチ\" ORDER BY \"識別コード\", "
                                      u"\"継手コード\", \"材種コード\", \"サイズＡ\", "
                                      u"\"サイズＢ\", \"サイズＣ\", \"サイズＤ\", rowid"_s);
    if (!s.isValid()) {
        return false;
    }
    const bool read = s.forEachRow([&] {
        const int kind = s.value(0).toInt();
        if (kind < 0 || kind >= KindCount) {
            return;
        }
        Entry e;
        const int joint = s.value(1).toInt();
        e.joint = joint == 0 ? u" "_s : QString::number(joint);
        e.zaisyuCode = s.value(2).toString();
        for (int i = 0; i < 4; ++i) {
            e.sizes[i] = common::Currency::fromVariant(s.value(3 + i));
        }
        e.zaisyuName = s.value(7).toString();
        lists[kind].append(e);
    });
    if (!read) {
        // What was read is shown, and the user is told that the rest is missing.
        qCWarning(lcDb) << "reading stopped early:" << s.errorText();
    }
    return read;
}

} // namespace qmz3::checks
