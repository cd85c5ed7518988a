#pragma once

#include "exchange/jet/Ver2Source.h"

#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>

namespace qmz3::db {
class Connection;
}

namespace qmz3::exchange {

// A project of this version written in the form the previous program (Ver.2.2) restores: a Ver.2
// database made from the Ver.2 template 鉄骨空ＤＢ.SD2 and filled from the project, packed into an
// LHA archive and written whole as <name>.001 at the root of the program's drive. The copy is
// driven by the Ver.2 template's columns; a few columns are cut or filled as Ver.2 needs them.

// Where the Ver.2 rows go: a Ver.2 database being filled.
class Ver2Writer
{
public:
    virtual ~Ver2Writer() = default;
    // Makes path a copy of the Ver.2 template, ready for rows; false with error().
    [[nodiscard]] virtual bool create(const QString &templatePath, const QString &path) = 0;
    // Adds a row to a table, values in the order of the table's Ver.2 columns.
    [[nodiscard]] virtual bool addRow(const QString &table, const QVariantList &values) = 0;
    // Completes the file; false with error().
    [[nodiscard]] virtual bool finish() = 0;
    virtual QString error() const = 0;
};

// The Ver.2 template: \QMZ2\MST\鉄骨空ＤＢ.SD2, else \QMZ3\MST\鉄骨空ＤＢ.SD2; empty when neither
// exists.
QString ver2TemplatePath();

// The warnings before the export (what Ver.2 cannot hold), asked on the chosen project file;
// false when the user declined one of them.
[[nodiscard]] bool Ver2ConvChk(const QString &path);
// True when a material code survives the export: it begins with a letter from A to P or with X.
[[nodiscard]] bool keepsVer2Material(const QVariant &code);

// Why an output name typed in the name dialog is refused, or empty when it is accepted.
QString ver2OutputNameProblem(const QString &name);

// Copies the project's tables into the writer, driven by the Ver.2 template's columns (layout):
// the rules of the export applied to each row. False, with the reason, when a Ver.2 table or one
// of its columns is missing from the project, or a row cannot be read or written.
[[nodiscard]] bool Ver2ConvCopy(db::Connection &project, Ver2Source &layout, Ver2Writer &writer, QString *error);

// The export of the project at source to output with a Ver.2 layout and writer: the Ver.2 file
// filled in TEMP, packed, the archive copied to output; the work files removed. False with the
// reason (empty when a message was shown already), output then not written.
[[nodiscard]] bool exportVer2(const QString &source, const QString &output, Ver2Source &layout, Ver2Writer &writer,
                QString *error);

// The launcher's routine: the project at source exported to output (<root>/<name>.001). 0 when
// the output was written, 1 when not (after the message). Nothing on this platform writes Jet
// databases, so the routine has no writer and always stops before the Ver.2 file with its
// message; exportVer2 is complete for a writer of a platform with a Jet engine.
int Ver2Conv(const QString &source, const QString &output);

} // namespace qmz3::exchange
