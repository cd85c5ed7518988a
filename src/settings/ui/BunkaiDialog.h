#pragma once

#include "settings/Bunkai.h"
#include "settings/ui/SettingsWidgets.h"

#include <array>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace qmz3::settings::ui {

// Frm_分解BH .. Frm_分解BY (project) and Frm_MST_分解BH .. Frm_MST_分解BY (company): how a built-up member
// is split into plates, sections and welds. Read at opening, written once at every close.
class BunkaiDialog : public SettingsDialog
{
    Q_OBJECT

public:
    // welds: the settings window's "溶接を自動算出する" of the shape as it stands on screen.
    BunkaiDialog(Store store, db::Connection &cn, BunkaiShape shape, bool welds, QWidget *parent = nullptr);

    static QString formName(Store store, BunkaiShape shape);
    [[nodiscard]] bool loaded() const { return m_loaded; }

protected:
    [[nodiscard]] bool queryClose() override;

private:
    // The parts of the window, made in this order (the order of the focus chain).
    // The picture panel, and for BX and BY the pattern choice under it.
    void buildPictures(QVBoxLayout *leftSide);
    // The plates and sections the member is split into.
    void buildParts(QVBoxLayout *rightSide);
    // The weld, its joint and places, and the memo choice.
    void buildWeldParts(QVBoxLayout *rightSide);
    // The row as loaded.
    void showRow();
    void showPattern(int pattern);

    Store m_store;
    db::Connection &m_cn;
    BunkaiShape m_shape;
    bool m_welds;
    BunkaiLists m_lists;
    BunkaiRow m_row;
    QComboBox *m_weldKind;
    QComboBox *m_joint;
    QLineEdit *m_extra = nullptr;
    std::array<QLineEdit *, 3> m_places{};
    QButtonGroup *m_memo;
    QButtonGroup *m_pattern = nullptr;
    std::array<QComboBox *, 3> m_sections{};
    std::array<QComboBox *, 2> m_materials{};
    QList<QLabel *> m_images;
    QList<QWidget *> m_panels;
    bool m_loaded = false;
};

} // namespace qmz3::settings::ui
