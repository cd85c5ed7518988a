#pragma once

#include <QString>

namespace qmz3::bench {

struct GeneratorOptions
{
    int sheets = 1000;     // take-off sheets
    int rowsPerSheet = 40; // member rows per sheet
    int floorSpan = 3;     // floors of each girder sheet
    int lists = 20;        // reference lists
    int rowsPerList = 5;
};

// Writes a synthetic project to path, made like a new project from the staged template and
// masters, with floors, parts, reference lists and sheets that use every kind of row the
// calculation knows: rolled and built-up members (decomposed and whole), plates, pipes, bolts,
// anchors, typed welds with ultrasonic tests, painting, fire-proofing, deductions and memos.
bool generateProject(const QString &path, const GeneratorOptions &options, QString *error);

} // namespace qmz3::bench
