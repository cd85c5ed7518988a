#pragma once

#include "db/Connection.h"

#include <QString>

namespace qmz3::settings {

// The company calculation master while its window is open: the launcher has copied the master
// into TEMP; the window and its dialogs write that work copy through one connection
// (KeisanMstConn), and the master file changes only when the window ends with a save.
class KeisanMaster
{
public:
    KeisanMaster() = default;
    ~KeisanMaster();
    KeisanMaster(const KeisanMaster &) = delete;
    KeisanMaster &operator=(const KeisanMaster &) = delete;

    static QString masterPath(); // \QMZ3\MST\鉄骨計算マスター.SD3
    static QString workPath();   // common::masterWorkFile("鉄骨計算マスター.SD3")

    [[nodiscard]] bool open(QString *error);
    db::Connection &KeisanMstConn() { return m_cn; }

    // Closes the connection and puts the work copy over the master in one atomic replace, then
    // deletes the work copy. On failure the master keeps its old contents and the work copy
    // stays, so the window can stay open and the user try again.
    [[nodiscard]] bool saveBack(QString *error);
    // Closes the connection and deletes the work copy: everything written to it is dropped.
    void discard();

private:
    db::Connection m_cn;
};

} // namespace qmz3::settings
