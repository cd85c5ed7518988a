#include "print/OutputFile.h"

#include "common/Dialogs.h"
#include "common/Paths.h"
#include "db/Connection.h"

#include <QDir>
#include <QFileInfo>

namespace qmz3::print {

using namespace Qt::StringLiterals;
using common::Dialogs;

QString pdfFolderKey()
{
    return u"Pdf"_s;
}

QString workbookFolderKey()
{
    return u"Workbook"_s;
}

QString proposedOutputName(const QString &projectName, const db::Connection &project)
{
    const QString name = projectName.trimmed();
    return name.isEmpty() ? QFileInfo(project.path()).completeBaseName() : name;
}

QString chooseOutputFile(const QString &title, const QString &proposedName, const QString &filter,
                         const QString &suffix, const QString &folderKey)
{
    const QString folder = common::outputFolder(folderKey);
    for (;;) {
        QString path = common::dialogs().saveFile({title, folder, proposedName + suffix, filter});
        if (path.isEmpty()) {
            return {};
        }
        if (QFileInfo(path).suffix().isEmpty()) {
            path += suffix;
        }
        if (!QFileInfo::exists(path) ||
            common::dialogs().yesNo(u"同名のファイルが存在します．上書きしてよろしいですか？"_s, path,
                                    Dialogs::Icon::Question, Dialogs::Answer::Yes)) {
            common::rememberFolder(folderKey, QFileInfo(path).absolutePath());
            return path;
        }
    }
}

QString choosePdfFile(const QString &title, const QString &proposedName)
{
    return chooseOutputFile(title, proposedName, u"PDFファイル (*.pdf)"_s, u".pdf"_s, pdfFolderKey());
}

void outputWrittenMessage(const QString &path)
{
    common::dialogs().message(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()) +
                                  u"の出力が終了しました．"_s,
                              QString(), Dialogs::Icon::Information, Dialogs::Buttons::Ok, Dialogs::Answer::Ok);
}

void pdfNotWrittenMessage(const QString &path, const QString &error)
{
    common::dialogs().message(u"PDFファイルを書き込めません。\r"_s + error, path, Dialogs::Icon::Critical,
                              Dialogs::Buttons::Ok, Dialogs::Answer::Ok);
}

} // namespace qmz3::print
