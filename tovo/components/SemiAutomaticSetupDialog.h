#pragma once
// Asks for the bracket sets of the upper and the lower arch of a set-up.
#include <QDialog>
#include <QList>
#include <QStringList>

class QComboBox;

namespace Tovo::Components {

/// The bracket sets chosen for a set-up: a library id per arch.
struct BracketSetChoice {
    int upperLibrary = -1;
    int lowerLibrary = -1;
};

/// Two set combos (upper, lower; row 0 stands for none, row r for set r - 1). Choosing the upper
/// set chooses the same row below; OK refuses while either arch has none, else writes both sets
/// into the target choice and accepts.
class SemiAutomaticSetupDialog : public QDialog
{
    Q_OBJECT
public:
    /// The dialog over the sets named names with the library ids ids, writing into target
    /// (which outlives the dialog).
    SemiAutomaticSetupDialog(const QStringList& names, const QList<int>& ids, BracketSetChoice* target,
                             QWidget* parent);

    QComboBox* GetUpperCombo() const { return m_Upper; }
    QComboBox* GetLowerCombo() const { return m_Lower; }

public slots:
    /// The lower combo takes the upper combo's row.
    void BracketsChange(int nState);
    /// Refuses an arch without a set with a message, else stores the sets and accepts.
    void OkButtonClickedSlot();

private:
    QComboBox* m_Upper;
    QComboBox* m_Lower;
    QList<int> m_Ids;
    BracketSetChoice* m_Target;
};

} // namespace Tovo::Components
