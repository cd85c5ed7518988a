#include "settings/KeisanMaster.h"

#include "common/Log.h"
#include "common/Paths.h"
#include "db/DatabaseFiles.h"

namespace qmz3::settings {

namespace {
const QString fileName = QStringLiteral("鉄骨計算マスター.SD3");
}

KeisanMaster::~KeisanMaster()
{
    m_cn.close();
}

QString KeisanMaster::masterPath()
{
    return common::mstFile(fileName);
}

QString KeisanMaster::workPath()
{
    return common::masterWorkFile(fileName);
}

bool KeisanMaster::open(QString *error)
{
    if (!m_cn.open(workPath())) {
        if (error) {
            *error = db::failureText(QStringLiteral("計算マスターの作業ファイルを開けませんでした。"), m_cn);
        }
        return false;
    }
    return true;
}

bool KeisanMaster::saveBack(QString *error)
{
    m_cn.close();
    QString detail;
    if (!db::copyDatabase(workPath(), masterPath(), &detail)) {
        if (error) {
            *error = db::failureText(QStringLiteral("鉄骨計算マスターを保存できませんでした。"), detail, 0);
        }
        // Writing on stays possible: the work copy still holds everything.
        if (!m_cn.open(workPath())) {
            qCWarning(lcIo).noquote() << "work copy not reopened:" << m_cn.lastError();
        }
        return false;
    }
    if (!db::removeDatabase(workPath())) {
        qCWarning(lcIo).noquote() << "work copy not removed:" << workPath();
    }
    return true;
}

void KeisanMaster::discard()
{
    m_cn.close();
    if (!db::removeDatabase(workPath())) {
        qCWarning(lcIo).noquote() << "work copy not removed:" << workPath();
    }
}

} // namespace qmz3::settings
