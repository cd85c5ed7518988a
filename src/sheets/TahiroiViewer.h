#pragma once

#include "project/ProjectDb.h"
#include "sheets/SheetDocument.h"
#include "sheets/SheetLists.h"

#include <QString>

namespace qmz3::sheets {

class SheetIndexList;

// The other-project viewer: take-off sheets shown read-only, either of the open project (on its own
// connection) or of another project file, which is read from a copy in TEMP on a connection and
// slots of the viewer's own. Nothing is ever written to the viewed file or to the open project.
class TahiroiViewer
{
public:
    TahiroiViewer() = default;
    ~TahiroiViewer();
    TahiroiViewer(const TahiroiViewer &) = delete;
    TahiroiViewer &operator=(const TahiroiViewer &) = delete;

    // Views the open project (Tahiroi_Init), dropping any other project viewed before.
    void Tahiroi_Init(project::ProjectDb &openProject);

    // Views another project file (after Tahiroi_Init). The open project's own file is viewed as the
    // open project; any other file is copied afresh into TEMP (under a name no other file there has,
    // so neither the work copy nor a leftover is ever taken for it) and opened read-only. On a
    // refusal the message has been shown, the copy is gone and the viewer keeps what it showed.
    // workFile and bukkenFile name the open project's work copy and its DATA file.
    [[nodiscard]] bool chooseFile(const QString &chosenPath, const QString &bukkenFile,
                                  const QString &workFile, const QString &tempDir);

    // Fills a list window's grid with the viewed project's sheets; the part names come from the open
    // project's lists, as the sheet window's own list shows them.
    void fillList(SheetIndexList &list, const SheetLists &openProjectLists);

    // Shows the sheet gTahiroiKey in the viewer's document with the viewed project's own code lists.
    // False, with the message shown, when the sheet no longer exists or cannot be read whole.
    [[nodiscard]] bool Tahiroi_Select();

    // Closes the viewed project and deletes its TEMP copy (never the work copy).
    void close();

    // The project being read, or nullptr when the viewer is closed.
    project::ProjectDb *viewed() const { return m_viewed; }
    [[nodiscard]] bool isOpen() const { return m_viewed != nullptr; }
    // "鉄骨拾い" for the open project, "鉄骨拾い　" + the copy's path for another one.
    QString viewerCaption() const;
    QString listCaption() const;

    bool gTahiroiMode = false;
    QString RefBukkenFile;
    QString gTahiroiKey;
    SheetLists lists; // the viewed project's code lists
    SheetDocument doc{project::SheetKind::TakeOff};

private:
    void dropOther();

    project::ProjectDb *m_viewed = nullptr;
    project::ProjectDb *m_own = nullptr;
    project::ProjectDb m_other;
};

// Enter in the viewer's grid: the next (or, with back, the previous) stop of a row; a move past the
// row's end or start changes the row. Columns outside the stops keep the cursor in place.
struct GridMove
{
    int rowDelta = 0;
    int column = 0;
};
GridMove tahiroiEnterMove(int column, bool back);
// The last column of an input mode, where End moves.
int tahiroiEndColumn(InputMode inputMode);

} // namespace qmz3::sheets
