#pragma once
// Qt's open and save dialogs (its own, not the desktop's), with three changes:
// - A typed name that holds double quotes is the name of one file. Qt's dialog
//   reads such text as a list of quoted names and would open or save one of them,
//   in whatever folder; here the file is the one typed, and the Open button
//   follows whether it exists.
// - A keystroke in the name field leaves selected in the list of files only the
//   entry the typed text names, so that Return never enters a folder that Qt
//   selected on the way instead of taking the typed name.
// - The list of completions under the name field closes with the dialog.
#include <QFileDialog>
#include <QLatin1String>
#include <optional>

namespace qel {

class FileDialog : public QFileDialog {
    Q_OBJECT

public:
    enum class Purpose { Open, Save };

    // The object names of two child widgets of Qt's dialog, which the changes look
    // up: the name field and the list of files. They are Qt's internals, not its
    // API; should a Qt version rename them, the changes find nothing and leave the
    // dialog as Qt made it.
    static constexpr QLatin1String qtNameField{"fileNameEdit"};
    static constexpr QLatin1String qtFileList{"listView"};

    // An open dialog picks an existing file and opens in the folder the last file
    // dialog showed (at first the working folder); a save dialog opens in the
    // proposed name's folder (the working folder for a bare name) with the name
    // filled in.
    FileDialog(QWidget* parent, Purpose purpose, const QString& proposedName = QString());

    // Show the dialog; the chosen file's full path, or nothing when cancelled.
    static std::optional<QString> askOpen(QWidget* parent);
    static std::optional<QString> askSave(QWidget* parent, const QString& proposedName);

    // After an accepted dialog: the chosen file's full path.
    QString chosenPath() const;

protected:
    void accept() override;
    void done(int result) override;

private:
    std::optional<QString> ask();
    // Leaves selected in the dialog's list only the entry the typed text names.
    void keepOnlyTyped(const QString& typed);
    // The full path of a typed name read as it stands.
    QString pathOf(const QString& typed) const;

    Purpose purpose_;
    QString typedAsItStands_; // the chosen path when the typed name held a quote
};

} // namespace qel
