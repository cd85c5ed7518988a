#pragma once

#include <QString>

namespace qmz3::project {

// The other-project viewer reads another project from a copy in TEMP, named "<stem>~ref<n>.<ext>":
// never the name of a work copy, so that after a crash the copy is not offered back as the work of
// a project of that name, and the next start knows it for a copy to delete.

// A name in tempDir that no file has yet, for a copy of chosenPath.
QString freeViewerCopyPath(const QString &tempDir, const QString &chosenPath);
// A file name of that form.
[[nodiscard]] bool isViewerCopyName(const QString &fileName);

} // namespace qmz3::project
