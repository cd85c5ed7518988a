#pragma once

#include <QString>

#include <cstdint>

namespace qmz3::db {
class Connection;
}

namespace qmz3::bench {

// Timings of the summary phases for the benchmark program, in milliseconds.
struct SumBenchTimes
{
    std::int64_t keisanRows = 0;
    double groupByFloor = 0; // one GROUP BY pass of SQLite over 計算 (the grand summary's grouping)
    double summaries = 0;    // SumMain
    double materialBill = 0; // BuzaiSumMain
    bool ok = true;
    QString error; // what failed and why, in the program's words
};

// Fills 計算 of a project made from the template with rows (replacing what it holds): a spread of
// parts, sections, floors, symbols, sheets, classes, kinds and sizes like that of a large
// building, with painting, fire-proofing, ultrasonic and SRC values on some rows. Deterministic.
bool fillSyntheticKeisan(db::Connection &project, std::int64_t rows, QString *error = nullptr);

// Empties the summary tables and the bill, then times the floor, the summaries and the bill on
// the project's 計算 (through common::progress(), which should be silent).
SumBenchTimes runSumBench(db::Connection &project);

} // namespace qmz3::bench
