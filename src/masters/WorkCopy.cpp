#include "masters/WorkCopy.h"

#include "common/Log.h"
#include "db/DatabaseFiles.h"

using namespace Qt::StringLiterals;

namespace qmz3::masters {

StoreResult finishWorkCopy(const QString &workCopy, const QString &master, bool keep)
{
    if (keep) {
        QString error;
        if (!db::copyDatabase(workCopy, master, &error)) {
            qCWarning(lcIo).noquote() << "copy of" << workCopy << "over" << master << "failed:" << error;
            return {false,
                    master + u" に保存できませんでした。編集内容は "_s + workCopy + u" に残っています。"_s};
        }
    }
    if (!db::removeDatabase(workCopy)) {
        qCWarning(lcIo).noquote() << "work copy" << workCopy << "could not be deleted";
    }
    return {};
}

} // namespace qmz3::masters
