#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace qmz3::exchange::ui {

// The project backup window: the project's name and path, the destination folder (in place of the
// old drive list), the box that cuts floppy-sized pieces, and the save-dialog button that picks a
// folder and a backup name at once.
class Frm_FDD_Write : public QDialog
{
    Q_OBJECT

public:
    explicit Frm_FDD_Write(const QString &projectFile, QWidget *parent = nullptr);

private:
    void Close_Click();
    void Command2_Click();
    void Browse_Click();
    void run(const QString &folder, const QString &name, std::int64_t pieceSize);

    QString m_projectFile;
    QString m_projectName;
    QLineEdit *m_folder;
    QCheckBox *m_check1;
    QList<QPushButton *> m_buttons;
};

// The master backup window: one box per offered master, the archive's name and the destination.
class Frm_Mst_Write : public QDialog
{
    Q_OBJECT

public:
    explicit Frm_Mst_Write(QWidget *parent = nullptr);

private:
    void Command1_Click();
    void Browse_Click();

    QStringList m_offered;
    QList<QCheckBox *> m_checks;
    QLineEdit *m_text1;
    QLineEdit *m_folder;
    QList<QPushButton *> m_buttons;
};

// The launcher's four commands.
void projectBackup(const QString &projectFile, QWidget *parent);
void projectRestore(const QString &projectFolder);
void masterBackup(QWidget *parent);
void masterRestore();

} // namespace qmz3::exchange::ui
