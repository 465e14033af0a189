#pragma once
// Renames, removes and reorders the models (scenes) of a study. Model A, the first, can be
// renamed but neither removed nor moved, and nothing moves in front of it.
#include <QDialog>

#include <cstdint>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace Tovo::Studies {
class Study;
}

namespace Tovo::Components {

class YesNoDialog;

class MenageModelWidget : public QDialog
{
    Q_OBJECT
public:
    MenageModelWidget(Tovo::Studies::Study* study, QWidget* parent);
    ~MenageModelWidget() override;

    /// Stores the study, disables every button, clears the name and refills the list.
    void SetStudy(Tovo::Studies::Study* study);

public slots:
    /// Rename: the selected model takes the typed name; the list is refilled.
    void SaveClickedSlot();
    void MoveUpClickedSlot();
    void MoveDownClickedSlot();
    void SelectOnClick(int nItem);
    /// Asks before a model is removed.
    void RemoveClickedSlot();
    /// Removes the selected model (never model A).
    void RemoveClickedSlotStep2();

protected:
    void showEvent(QShowEvent* event) override;

private:
    /// "Model <letter> - <name>" of the model at index.
    QString RowText(std::uint32_t index) const;
    void Refill();

    Tovo::Studies::Study* study = nullptr;
    YesNoDialog* confirmation = nullptr; ///< parentless; owned
    QLabel* nameLabel = nullptr;
    QLineEdit* nameEdit = nullptr;
    QPushButton* renameButton = nullptr;
    QPushButton* upButton = nullptr;
    QPushButton* downButton = nullptr;
    QPushButton* removeButton = nullptr;
    QListWidget* list = nullptr;
};

} // namespace Tovo::Components
