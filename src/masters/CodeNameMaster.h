#pragma once

#include "masters/BuzaiStore.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace qmz3::masters {

// The seven company masters that map a code 1..n to a name, each one table in its own file.
enum class CodeMaster { Memo, Tosou, Taika, Bui, Zaisitu, Yoto, Kozo };

struct CodeMasterInfo
{
    CodeMaster master;
    QString form;    // Frm_Mst_MEMO ...
    QString caption; // "ﾒﾓﾏｽﾀｰﾒﾝﾃﾅﾝｽ" ...
    QString file;    // in MST
    QString table;
    QString codeColumn;
    QString nameColumn;
    int rows = 0;
    int nameWidth = 0;        // bytes
    int gridColumns = 1;      // 2: a code column before the names
    bool thirdColumn = false; // 区分, written as "0"
    int width = 0;            // twips
    int height = 0;
};

const CodeMasterInfo &codeMasterInfo(CodeMaster master);
// The master whose window has the form name, if any.
std::optional<CodeMaster> codeMasterOfForm(const QString &form);

// The code column's text of row i: "01".."99" for the use master, "1".."9" otherwise.
QString codeMasterCodeText(const CodeMasterInfo &info, int code);

// The names of codes 1..rows (empty for a code without a row; codes beyond the rows ignored).
StoreResult loadCodeNames(const CodeMasterInfo &info, const QString &path, QStringList &names);
// Rewrites the table whole in one transaction: one row per code 1..rows, a name left empty as one
// blank, every name stored exactly as given (bound, never pasted into the statement).
StoreResult saveCodeNames(const CodeMasterInfo &info, const QString &path, const QStringList &names);

// The name as the grid keeps it: cut to the master's width in whole Shift-JIS characters.
QString cutCodeName(const CodeMasterInfo &info, const QString &name);

} // namespace qmz3::masters
