#pragma once
// The dialog in which the orthodontist fills in the Russian orthodontic medical card of one
// patient: the tree of the card's numbered items on the left, the page of the chosen item in a
// scrolling area on the right, the navigation buttons and the display switches below. Every page
// is built from the card record when its entry is chosen and written back into the record when
// another entry is chosen or the dialog closes.

#include "tovo/studies/RusianCardData.h"

#include <QDate>
#include <QDialog>
#include <QPointer>

#include <array>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

class QAbstractButton;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QDateEdit;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTextEdit;
class QTimeEdit;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

namespace Tovo::Studies {
class Study;
} // namespace Tovo::Studies

namespace Tovo::Components {

class GroupButton;
class PictureWidget;
class RusianTable;
class RussianArcPicture;
class RusianTooth;
class RussianFootPicture;
class RussianToothPicture;
class RussianGroupBox;

class RusianCardWizard : public QDialog
{
    Q_OBJECT
public:
    /// The entries of the item tree, in the order of the fully expanded tree.
    enum Entry : int {
        WholeCard,
        PassportPart,
        Item1,
        Item2,
        Item3,
        Item4,
        Item5,
        Item6,
        Item7,
        Item8,
        Item9,
        Item10,
        Item11,
        Item12,
        Item13,
        Item14,
        Item15,
        Item16,
        Item16_1,
        Item16_2,
        Item17,
        Item17_1,
        Item17_2,
        Item17_3,
        Item18,
        Item18_1,
        Item18_2,
        Item18_3,
        Item18_4,
        Item18_5,
        Item18_6,
        Item18_7,
        Item18_8,
        Item18_9,
        Item18_9_1,
        Item18_9_2,
        Item18_10,
        Item19,
        Item19_1,
        Item19_1_1,
        Item19_1_2,
        Item19_1_3,
        Item19_1_4,
        Item19_1_5,
        Item19_1_6,
        Item19_1_7,
        Item19_2,
        Item19_2_1,
        Item19_2_2,
        Item19_2_3,
        Item19_2_4,
        Item20,
        Item20_1,
        Item20_1_1,
        Item20_1_2,
        Item20_1_3,
        Item20_1_4,
        Item20_1_5,
        Item20_1_6,
        Item20_2,
        Item20_2_1,
        Item20_2_2,
        Item20_2_3,
        Item20_2_4,
        Item20_3,
        Item20_3_1,
        Item20_3_2,
        Item20_3_3,
        Item20_3_3_1,
        Item20_3_3_2,
        Item20_3_3_3,
        Item20_3_3_4,
        Item20_3_4,
        Item20_3_5,
        Item20_4,
        Item20_4_1,
        Item20_4_1_1,
        Item20_4_1_2,
        Item20_4_1_3,
        Item20_4_2,
        Item20_4_2_1,
        Item20_4_2_2,
        Item20_4_3,
        Item20_4_3_1,
        Item20_4_3_2,
        Item21,
        Item21_1,
        Item21_1_1,
        Item21_1_2,
        Item21_1_3,
        Item21_1_4,
        Item21_2,
        Item21_2_1,
        Item21_2_2,
        Item21_2_3,
        Item21_2_4,
        Item21_2_5,
        Item21_2_6,
        Item21_2_7,
        Item21_2_8,
        Item21_2_9,
        Item22,
        Item22_1,
        Item22_1_1,
        Item22_1_2,
        Item22_1_3,
        Item22_1_4,
        Item22_2,
        Item22_3,
        Item22_4,
        Item22_5,
        Item23,
        Item24,
        Item25,
        Item26,
        Item27,
        Item28,
        EntryCount
    };

    /// card may be null: the wizard then edits a new empty record, which its caller takes with
    /// TakeNewCard. Neither study nor a given card is owned.
    RusianCardWizard(Studies::Study* study, Studies::RusianCardData* card, const QString& title,
                     QWidget* parent = nullptr);
    ~RusianCardWizard() override;

    /// The dialog's size on a desktop of this size: 1366 x 768 when the desktop holds it, else
    /// 800 x 600.
    static QSize SizeForDesktop(const QSize& desktop);
    /// Whole years from birth to date, at most 99; -1 when a date is missing or date is earlier.
    static int AgeAt(const QDate& birth, const QDate& date);

    Studies::RusianCardData* Card() const { return m_Card; }
    /// The record made for a null card, handed to the caller so that it outlives the wizard
    /// (Card() keeps pointing at it); null when the caller gave the record or took it already.
    /// A record never taken goes with the wizard.
    std::unique_ptr<Studies::RusianCardData> TakeNewCard() { return std::move(m_OwnCard); }
    QTreeWidget* ItemTree() const { return m_Tree; }
    QTreeWidgetItem* TreeEntry(Entry entry) const { return m_Entries[static_cast<std::size_t>(entry)]; }
    /// The page on show, or null after the dialog closed.
    QWidget* CurrentPage() const { return m_CurrentPage; }
    /// Whether the entry has a page of its own (entries without one are disabled in the tree).
    static bool HasPage(Entry entry);

    /// Writes the page on show back into the card record, releases it and shows the page of the
    /// given entry (none: no page). Does nothing while another exchange runs or when no page is
    /// on show.
    void ReDrawItem(QTreeWidgetItem* item);

public slots:
    void myItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    /// Shows the item's page as a change of the current item does; connected to nothing.
    void myItemClicked(QTreeWidgetItem* item, int column);
    void onCloseDialog();
    void NextItemClickedSlot();
    void PrevItemClickedSlot();
    void NextTopicClickedSlot();
    void PrevTopicClickedSlot();
    void ShowColorClickedSlot(int state);
    void ShowOnlyCompletedClickedSlot(int state);
    /// The ICD-10 picker of item 16.1: appends the chosen entry as a new line of the diagnosis.
    void Item16FromMedicalOrganizationCodeComboBoxChanged(int index);
    /// Item 16 no longer referred (checked false): empties the referral's diagnosis, its code
    /// and its complications on the page on show; checked true changes nothing.
    void Group16Click(bool checked);
    /// The ICD-10 picker of item 24: appends the chosen entry as a new line of the external cause.
    void Item24CodeComboBoxChanged(int index);
    /// The dental formula: keeps the codes of the tooth the editor showed and shows this one.
    void ChangeTooth(int tooth);
    /// The photo pickers of items 19.1 and 19.2: the chosen study picture becomes the photo.
    void PickPicture();
    void Pick2Picture();

private:
    using Builder = QWidget* (RusianCardWizard::*)(QWidget*);
    using Store = void (RusianCardWizard::*)();
    struct PageOps {
        Builder build = nullptr;
        Store store = nullptr;
    };
    static const std::array<PageOps, EntryCount>& Pages();

    /// What a page builder starts with: the page in its slot, its vertical layout and the group
    /// box titled with the item's caption (none for a page without a box).
    struct PageFrame {
        QWidget* page = nullptr;
        QVBoxLayout* layout = nullptr;
        RussianGroupBox* box = nullptr;
    };
    PageFrame StartPage(Entry entry, QWidget* parent, const QString& caption);
    /// Adds the group box and the stretch below it to the page and returns the page.
    static QWidget* FinishPage(const PageFrame& frame);
    /// A composite page: the group box (given back in box) stacks the pages of the given entries.
    QWidget* BuildStackPage(Entry entry, QWidget* parent, const QString& caption, const std::vector<Entry>& items,
                            RussianGroupBox** box = nullptr);
    /// The entries below this one in the tree, in their order.
    std::vector<Entry> Children(Entry entry) const;
    /// Runs the store operations of the pages below this entry that exist.
    void StoreChildren(Entry entry);
    QWidget* BuildPage(Entry entry, QWidget* parent);
    void StorePage(Entry entry);
    bool PageExists(Entry entry) const { return !m_Pages[static_cast<std::size_t>(entry)].isNull(); }

    /// Check boxes of one choice, one under the other in the layout, all in one new group.
    static GroupButton* AddChoices(QLayout* layout, QWidget* boxParent, QObject* groupParent,
                                   std::initializer_list<const char*> captions);
    static void SetChoice(GroupButton* group, int code);
    static int ChoiceOf(const GroupButton* group);
    /// Label and line edit rows in two columns on the group box.
    static std::vector<QLineEdit*> AddLabelledEdits(QWidget* box, std::initializer_list<const char*> labels);
    /// A multi-line edit showing the text as plain text.
    static QTextEdit* MakeTextEdit(QWidget* parent, const std::wstring& text);
    /// A titled group box on the layout holding one text edit of the text.
    static QTextEdit* AddTextBox(QLayout* layout, QWidget* parent, const char* title, const std::wstring& text);
    static QDateEdit* MakeDateEdit(QWidget* parent);
    static void ShowDate(QDateEdit* edit, const QDate& date);
    static QDate DateOf(const QDateEdit* edit);
    static void FillCodeComboBox(QComboBox* combo);
    /// The code pickers: unless a page is being exchanged, appends the chosen entry as a new line
    /// of the text and shows "Выбрать" again.
    void AppendPickedCode(QComboBox* combo, QTextEdit* text);
    /// The title given to the dialog, then the patient's surname, first name and patronymic (the
    /// title at opening).
    void UpdateTitle();

    void CreateTree();
    void ApplyColours();
    void ApplyVisibility();
    /// Makes the entry that a step from the current one in the item list reaches current, then
    /// focuses the tree. topic: step to a top-level entry.
    void Step(int direction, bool topic);
    Entry EntryOf(const QTreeWidgetItem* item) const;

    // Whole card and passport part.
    QWidget* BuildWholeCardPage(QWidget* parent);
    QWidget* BuildPassportPartPage(QWidget* parent);
    void StoreWholeCardPage();
    void StorePassportPartPage();

    // Items 1 to 9.
    QWidget* BuildItem1Page(QWidget* parent);
    QWidget* BuildItem2Page(QWidget* parent);
    QWidget* BuildItem3Page(QWidget* parent);
    QWidget* BuildItem4Page(QWidget* parent);
    QWidget* BuildItem5Page(QWidget* parent);
    QWidget* BuildItem6Page(QWidget* parent);
    QWidget* BuildItem7Page(QWidget* parent);
    QWidget* BuildItem8Page(QWidget* parent);
    QWidget* BuildItem9Page(QWidget* parent);
    void StoreItem1Page();
    void StoreItem2Page();
    void StoreItem3Page();
    void StoreItem4Page();
    void StoreItem5Page();
    void StoreItem6Page();
    void StoreItem7Page();
    void StoreItem8Page();
    void StoreItem9Page();

    // Items 10 to 16.
    QWidget* BuildItem10Page(QWidget* parent);
    QWidget* BuildItem11Page(QWidget* parent);
    QWidget* BuildItem12Page(QWidget* parent);
    QWidget* BuildItem13Page(QWidget* parent);
    QWidget* BuildItem14Page(QWidget* parent);
    QWidget* BuildItem15Page(QWidget* parent);
    QWidget* BuildItem16Page(QWidget* parent);
    QWidget* BuildItem16_1Page(QWidget* parent);
    QWidget* BuildItem16_2Page(QWidget* parent);
    void StoreItem10Page();
    void StoreItem11Page();
    void StoreItem12Page();
    void StoreItem13Page();
    void StoreItem14Page();
    void StoreItem15Page();
    void StoreItem16Page();
    void StoreItem16_1Page();
    void StoreItem16_2Page();

    // Item 17.
    QWidget* BuildItem17Page(QWidget* parent);
    QWidget* BuildItem17_1Page(QWidget* parent);
    QWidget* BuildItem17_2Page(QWidget* parent);
    QWidget* BuildItem17_3Page(QWidget* parent);
    void StoreItem17Page();
    void StoreItem17_1Page();
    void StoreItem17_2Page();
    void StoreItem17_3Page();

    // Section 18 but 18.8 and 18.10.
    QWidget* BuildItem18Page(QWidget* parent);
    QWidget* BuildItem18_1Page(QWidget* parent);
    QWidget* BuildItem18_2Page(QWidget* parent);
    QWidget* BuildItem18_3Page(QWidget* parent);
    QWidget* BuildItem18_4Page(QWidget* parent);
    QWidget* BuildItem18_5Page(QWidget* parent);
    QWidget* BuildItem18_6Page(QWidget* parent);
    QWidget* BuildItem18_7Page(QWidget* parent);
    QWidget* BuildItem18_9Page(QWidget* parent);
    QWidget* BuildItem18_9_1Page(QWidget* parent);
    QWidget* BuildItem18_9_2Page(QWidget* parent);
    void StoreItem18Page();
    void StoreItem18_1Page();
    void StoreItem18_2Page();
    void StoreItem18_3Page();
    void StoreItem18_4Page();
    void StoreItem18_5Page();
    void StoreItem18_6Page();
    void StoreItem18_7Page();
    void StoreItem18_9Page();
    void StoreItem18_9_1Page();
    void StoreItem18_9_2Page();
    /// A page whose group box holds one multi-line text.
    QWidget* BuildTextPage(Entry entry, QWidget* parent, const char* caption, const std::wstring& text,
                           QTextEdit*& edit);
    /// A page of one check box, without a group box.
    QWidget* BuildCheckPage(Entry entry, QWidget* parent, const char* caption, bool checked, QCheckBox*& box);
    /// A page whose group box holds one choice of check boxes in a row.
    QWidget* BuildChoicePage(Entry entry, QWidget* parent, const char* caption,
                             std::initializer_list<const char*> captions, int code, GroupButton*& group,
                             Qt::Orientation direction = Qt::Horizontal);
    /// A page whose group box holds independent check boxes in one row.
    QWidget* BuildFlagsPage(Entry entry, QWidget* parent, const char* caption, bool checkable,
                            std::initializer_list<const char*> captions, std::vector<QCheckBox*>& boxes);
    /// A page whose group box holds a spin box and its unit.
    QWidget* BuildCountPage(Entry entry, QWidget* parent, const char* caption, const char* unit, int value,
                            QSpinBox*& spin);

    // Section 20, items 20.1 and 20.2.
    QWidget* BuildItem20Page(QWidget* parent);
    QWidget* BuildItem20_1Page(QWidget* parent);
    QWidget* BuildItem20_1_1Page(QWidget* parent);
    QWidget* BuildItem20_1_2Page(QWidget* parent);
    QWidget* BuildItem20_1_3Page(QWidget* parent);
    QWidget* BuildItem20_1_4Page(QWidget* parent);
    QWidget* BuildItem20_1_5Page(QWidget* parent);
    QWidget* BuildItem20_1_6Page(QWidget* parent);
    QWidget* BuildItem20_2Page(QWidget* parent);
    QWidget* BuildItem20_2_1Page(QWidget* parent);
    QWidget* BuildItem20_2_2Page(QWidget* parent);
    QWidget* BuildItem20_2_3Page(QWidget* parent);
    QWidget* BuildItem20_2_4Page(QWidget* parent);
    void StoreItem20Page();
    void StoreItem20_1Page();
    void StoreItem20_1_1Page();
    void StoreItem20_1_2Page();
    void StoreItem20_1_3Page();
    void StoreItem20_1_4Page();
    void StoreItem20_1_5Page();
    void StoreItem20_1_6Page();
    void StoreItem20_2Page();
    void StoreItem20_2_1Page();
    void StoreItem20_2_2Page();
    void StoreItem20_2_3Page();
    void StoreItem20_2_4Page();
    /// Findings in a row followed by "в норме", which excludes them when the user changes them;
    /// values holds one flag per box.
    QWidget* BuildNormalFindingsPage(Entry entry, QWidget* parent, const char* caption,
                                     std::initializer_list<const char*> findings, bool* values,
                                     std::vector<QCheckBox*>& boxes);
    static void StoreFlags(const std::vector<QCheckBox*>& boxes, bool* values);
    /// Writes the tooth editor's codes into the dental formula for this tooth (none: nothing).
    void StoreToothCodes(int tooth);

    // Section 21 and item 21.1.
    QWidget* BuildItem21Page(QWidget* parent);
    QWidget* BuildItem21_1Page(QWidget* parent);
    QWidget* BuildItem21_1_1Page(QWidget* parent);
    QWidget* BuildItem21_1_2Page(QWidget* parent);
    QWidget* BuildItem21_1_3Page(QWidget* parent);
    QWidget* BuildItem21_1_4Page(QWidget* parent);
    void StoreItem21Page();
    void StoreItem21_1Page();
    void StoreItem21_1_1Page();
    void StoreItem21_1_2Page();
    void StoreItem21_1_3Page();
    void StoreItem21_1_4Page();
    /// A finding in the region of typed teeth, with its "нет" that empties and disables the text.
    QWidget* BuildBoneFindingPage(Entry entry, QWidget* parent, const char* caption,
                                  const Studies::RusianCardData::BoneFinding& finding, QLineEdit*& edit,
                                  QCheckBox*& none);
    /// When the user checks trigger (not while a page fills), the others are unchecked and
    /// otherBox is cleared.
    void ExcludeWhenChecked(QCheckBox* trigger, std::vector<QCheckBox*> others, RussianGroupBox* otherBox = nullptr);
    void ExcludeWhenChecked(RussianGroupBox* trigger, QCheckBox* other);

    // Section 22.
    QWidget* BuildItem22Page(QWidget* parent);
    QWidget* BuildItem22_1Page(QWidget* parent);
    QWidget* BuildItem22_1_1Page(QWidget* parent);
    QWidget* BuildItem22_1_2Page(QWidget* parent);
    QWidget* BuildItem22_1_3Page(QWidget* parent);
    QWidget* BuildItem22_1_4Page(QWidget* parent);
    QWidget* BuildItem22_2Page(QWidget* parent);
    QWidget* BuildItem22_3Page(QWidget* parent);
    QWidget* BuildItem22_4Page(QWidget* parent);
    QWidget* BuildItem22_5Page(QWidget* parent);
    void StoreItem22Page();
    void StoreItem22_1Page();
    void StoreItem22_1_1Page();
    void StoreItem22_1_2Page();
    void StoreItem22_1_3Page();
    void StoreItem22_1_4Page();
    void StoreItem22_2Page();
    void StoreItem22_3Page();
    void StoreItem22_4Page();
    void StoreItem22_5Page();

    // Items 23 to 28.
    QWidget* BuildItem23Page(QWidget* parent);
    QWidget* BuildItem24Page(QWidget* parent);
    QWidget* BuildItem25Page(QWidget* parent);
    QWidget* BuildItem26Page(QWidget* parent);
    QWidget* BuildItem27Page(QWidget* parent);
    QWidget* BuildItem28Page(QWidget* parent);
    void StoreItem23Page();
    void StoreItem24Page();
    void StoreItem25Page();
    void StoreItem26Page();
    void StoreItem27Page();

    // Items 18.8 and 18.10.
    QWidget* BuildItem18_8Page(QWidget* parent);
    QWidget* BuildItem18_10Page(QWidget* parent);
    void StoreItem18_8Page();
    void StoreItem18_10Page();

    // Section 19.
    QWidget* BuildItem19Page(QWidget* parent);
    QWidget* BuildItem19_1Page(QWidget* parent);
    QWidget* BuildItem19_1_1Page(QWidget* parent);
    QWidget* BuildItem19_1_2Page(QWidget* parent);
    QWidget* BuildItem19_1_3Page(QWidget* parent);
    QWidget* BuildItem19_1_4Page(QWidget* parent);
    QWidget* BuildItem19_1_5Page(QWidget* parent);
    QWidget* BuildItem19_1_6Page(QWidget* parent);
    QWidget* BuildItem19_1_7Page(QWidget* parent);
    QWidget* BuildItem19_2Page(QWidget* parent);
    QWidget* BuildItem19_2_1Page(QWidget* parent);
    QWidget* BuildItem19_2_2Page(QWidget* parent);
    QWidget* BuildItem19_2_3Page(QWidget* parent);
    QWidget* BuildItem19_2_4Page(QWidget* parent);
    void StoreItem19Page();
    void StoreItem19_1Page();
    void StoreItem19_1_1Page();
    void StoreItem19_1_2Page();
    void StoreItem19_1_3Page();
    void StoreItem19_1_4Page();
    void StoreItem19_1_5Page();
    void StoreItem19_1_6Page();
    void StoreItem19_1_7Page();
    void StoreItem19_2Page();
    void StoreItem19_2_1Page();
    void StoreItem19_2_2Page();
    void StoreItem19_2_3Page();
    void StoreItem19_2_4Page();
    /// Stores the choice of section 19 at this position in the card's order.
    void StoreFaceChoicePage(std::size_t choice);
    /// An untitled frame holding the photo fitted into its area above the pick button.
    RussianGroupBox* AddPhotoFrame(QWidget* parent, const QImage& photo, PictureWidget*& view, void (RusianCardWizard::*pick)());
    /// Lets the user choose one of the study's pictures; on "Apply" with a picture chosen it
    /// becomes the photo and the view shows it.
    void PickPhoto(QImage& photo, PictureWidget* view);
    /// A row of a label, an integer spin box of 0 to maximum showing value, and "мм".
    static QSpinBox* AddMillimetreRow(QBoxLayout* layout, QWidget* parent, const char* caption, int maximum, int value);

    // Item 20.3.
    QWidget* BuildItem20_3Page(QWidget* parent);
    QWidget* BuildItem20_3_1Page(QWidget* parent);
    QWidget* BuildItem20_3_2Page(QWidget* parent);
    QWidget* BuildItem20_3_3Page(QWidget* parent);
    QWidget* BuildItem20_3_3_1Page(QWidget* parent);
    QWidget* BuildItem20_3_3_2Page(QWidget* parent);
    QWidget* BuildItem20_3_3_3Page(QWidget* parent);
    QWidget* BuildItem20_3_3_4Page(QWidget* parent);
    QWidget* BuildItem20_3_4Page(QWidget* parent);
    QWidget* BuildItem20_3_5Page(QWidget* parent);
    void StoreItem20_3Page();
    void StoreItem20_3_1Page();
    void StoreItem20_3_2Page();
    void StoreItem20_3_3Page();
    void StoreItem20_3_3_1Page();
    void StoreItem20_3_3_2Page();
    void StoreItem20_3_3_3Page();
    void StoreItem20_3_3_4Page();
    void StoreItem20_3_4Page();
    void StoreItem20_3_5Page();
    /// A diastema: its checkable box with the width in millimetres.
    QWidget* BuildDiastemaPage(Entry entry, QWidget* parent, const char* caption,
                               const Studies::RusianCardData::Diastema& diastema, RussianGroupBox*& box,
                               QDoubleSpinBox*& width);
    /// How "сохранена" and "нарушена " of a teeth order page exclude each other.
    enum class TeethOrderRule {
        /// Sequence (20.3.4): any change of "сохранена", checking or unchecking it, clears
        /// "нарушена " when that is checked; any click on "нарушена " unchecks "сохранена".
        Sequence,
        /// Symmetry (20.3.5): "сохранена" always clears "нарушена " and its text; checking
        /// "нарушена " unchecks "сохранена".
        Symmetry,
    };
    /// "сохранена" and the checkable "нарушена " with where it is broken; they exclude each other
    /// when the user changes them, by the rule given.
    QWidget* BuildTeethOrderPage(Entry entry, QWidget* parent, const char* caption,
                                 const Studies::RusianCardData::TeethOrder& order, TeethOrderRule rule,
                                 QCheckBox*& kept, RussianGroupBox*& broken, QLineEdit*& text);
    /// "Правильный" of 20.3.3 and the checkable boxes of its sub-items exclude each other;
    /// "Правильный" does so also while a page is filled.
    void ConnectContactFinding(RussianGroupBox* finding);

    // Item 20.4.
    QWidget* BuildItem20_4Page(QWidget* parent);
    QWidget* BuildItem20_4_1Page(QWidget* parent);
    QWidget* BuildItem20_4_1_1Page(QWidget* parent);
    QWidget* BuildItem20_4_1_2Page(QWidget* parent);
    QWidget* BuildItem20_4_1_3Page(QWidget* parent);
    QWidget* BuildItem20_4_2Page(QWidget* parent);
    QWidget* BuildItem20_4_2_1Page(QWidget* parent);
    QWidget* BuildItem20_4_2_2Page(QWidget* parent);
    QWidget* BuildItem20_4_3Page(QWidget* parent);
    QWidget* BuildItem20_4_3_1Page(QWidget* parent);
    QWidget* BuildItem20_4_3_2Page(QWidget* parent);
    void StoreItem20_4Page();
    void StoreItem20_4_1Page();
    void StoreItem20_4_1_1Page();
    void StoreItem20_4_1_2Page();
    void StoreItem20_4_1_3Page();
    void StoreItem20_4_2Page();
    void StoreItem20_4_2_1Page();
    void StoreItem20_4_2_2Page();
    void StoreItem20_4_3Page();
    void StoreItem20_4_3_1Page();
    void StoreItem20_4_3_2Page();
    /// A checkable box of the occlusion pages; with unit, one row of a spin box and its unit.
    static RussianGroupBox* MakeFindingBox(QWidget* parent, const char* title, const char* unit = nullptr,
                                           QSpinBox** spin = nullptr);
    /// Findings of one item of which the user may check one: checking one clears the others.
    void ExcludeEachOther(const std::vector<QWidget*>& findings);

    // Item 21.2.
    QWidget* BuildItem21_2Page(QWidget* parent);
    QWidget* BuildItem21_2_1Page(QWidget* parent);
    QWidget* BuildItem21_2_2Page(QWidget* parent);
    QWidget* BuildItem21_2_3Page(QWidget* parent);
    QWidget* BuildItem21_2_4Page(QWidget* parent);
    QWidget* BuildItem21_2_5Page(QWidget* parent);
    QWidget* BuildItem21_2_6Page(QWidget* parent);
    QWidget* BuildItem21_2_7Page(QWidget* parent);
    QWidget* BuildItem21_2_8Page(QWidget* parent);
    QWidget* BuildItem21_2_9Page(QWidget* parent);
    void StoreItem21_2Page();
    void StoreCephalometryBoxes();
    void StoreItem21_2_5Page();
    /// The date of a picture and the patient's age then, kept up to date with the date.
    void AddDateAndAge(QVBoxLayout* layout, QWidget* box, const QDate& date, QDateEdit*& dateEdit, QSpinBox*& age);
    /// One row of a cephalometric grid: a heading (no value) or a value's caption, box and unit.
    enum class BoxKind { Heading, Angle, Length, Plain };
    struct CephalometryRow {
        const char* caption;
        BoxKind kind;
        const char* unit;
        float* value;
    };
    /// Appends the rows below those the grid holds; boxes of one value show the same number.
    QDoubleSpinBox* AddCephalometryBox(QWidget* box, BoxKind kind, float* value);
    void AddCephalometryRows(QGridLayout* grid, QWidget* box, std::initializer_list<CephalometryRow> rows);
    /// A page of cephalometric value rows only.
    QWidget* BuildCephalometryPage(Entry entry, QWidget* parent, const char* caption,
                                   std::initializer_list<CephalometryRow> rows);
    /// The position of a lip to the aesthetic plane: its choice row at grid row.
    void AddAestheticLineRow(QGridLayout* grid, QWidget* box, int row, const Studies::RusianCardData::AestheticLine& line,
                             GroupButton*& group, std::array<QDoubleSpinBox*, 2>& distances);
    static void StoreAestheticLine(const GroupButton* group, const std::array<QDoubleSpinBox*, 2>& distances,
                                   Studies::RusianCardData::AestheticLine& line);

    Studies::Study* m_Study = nullptr;
    QString m_Title;
    std::unique_ptr<Studies::RusianCardData> m_OwnCard;
    Studies::RusianCardData* m_Card = nullptr;
    bool m_Busy = false;
    bool m_ShowColours = true;

    QWidget* m_Content = nullptr;
    QTreeWidget* m_Tree = nullptr;
    QScrollArea* m_PageArea = nullptr;
    QPushButton* m_NextItemButton = nullptr;
    QPushButton* m_NextTopicButton = nullptr;
    QPushButton* m_PrevItemButton = nullptr;
    QPushButton* m_PrevTopicButton = nullptr;
    QCheckBox* m_ShowColourSwitch = nullptr;
    QCheckBox* m_ShowUnfilledSwitch = nullptr;

    std::array<QTreeWidgetItem*, EntryCount> m_Entries{};
    /// The tree's entries in item-list order (the same order as Entry).
    std::vector<QTreeWidgetItem*> m_ItemList;
    /// Each entry's page while it exists; empty once the page is released.
    std::array<QPointer<QWidget>, EntryCount> m_Pages;
    QPointer<QWidget> m_CurrentPage;

    // Controls of the pages; each is valid only while its entry's page exists.
    QLineEdit* m_SurnameEdit = nullptr;
    QLineEdit* m_FirstNameEdit = nullptr;
    QLineEdit* m_PatronymicEdit = nullptr;
    GroupButton* m_SexGroup = nullptr;
    QDateEdit* m_BirthDateEdit = nullptr;
    std::vector<QLineEdit*> m_RegistrationEdits;
    GroupButton* m_LocalityGroup = nullptr;
    GroupButton* m_MaritalStatusGroup = nullptr;
    GroupButton* m_EducationGroup = nullptr;
    GroupButton* m_EmploymentGroup = nullptr;
    QLineEdit* m_WorkplaceEdit = nullptr;

    std::vector<QLineEdit*> m_PolicyEdits;
    QLineEdit* m_SnilsEdit = nullptr;
    QLineEdit* m_InsurerEdit = nullptr;
    std::vector<QLineEdit*> m_PassportEdits;
    GroupButton* m_PaymentGroup = nullptr;
    QLineEdit* m_BenefitCodeEdit = nullptr;
    GroupButton* m_BenefitGroup = nullptr;
    QLineEdit* m_BenefitOtherEdit = nullptr;
    RussianGroupBox* m_ReferralBox = nullptr;
    QComboBox* m_ReferralCodeCombo = nullptr;
    QTextEdit* m_ReferralDiagnosisEdit = nullptr;
    QTextEdit* m_ReferralComplicationsEdit = nullptr;

    QCheckBox* m_AestheticBox = nullptr;
    QCheckBox* m_MorphologicalBox = nullptr;
    RussianGroupBox* m_FunctionalBox = nullptr;
    std::array<QCheckBox*, 4> m_FunctionalFindings{};
    RussianGroupBox* m_SpeechBox = nullptr;
    QLineEdit* m_SpeechEdit = nullptr;
    QCheckBox* m_SluggishChewingBox = nullptr;
    RussianGroupBox* m_ShiftBox = nullptr;
    QCheckBox* m_ShiftForwardBox = nullptr;
    QCheckBox* m_ShiftSidewaysBox = nullptr;
    QCheckBox* m_TmjBox = nullptr;
    QLineEdit* m_FunctionalNoteEdit = nullptr;

    GroupButton* m_TrimesterGroup = nullptr;
    GroupButton* m_BirthTermGroup = nullptr;
    GroupButton* m_FeedingGroup = nullptr;
    QSpinBox* m_ArtificialFeedingSpin = nullptr;
    QSpinBox* m_FirstTeethSpin = nullptr;
    QSpinBox* m_FrontTeethSpin = nullptr;
    RussianGroupBox* m_HabitsBox = nullptr;
    std::vector<QCheckBox*> m_HabitBoxes;
    RussianGroupBox* m_RelativesBox = nullptr;
    std::vector<QCheckBox*> m_RelativeBoxes;
    RussianGroupBox* m_TreatmentBox = nullptr;
    QSpinBox* m_TreatmentDurationSpin = nullptr;
    GroupButton* m_ApplianceGroup = nullptr;

    RussianGroupBox* m_PastDiseasesBox = nullptr;
    std::vector<QCheckBox*> m_DiseaseBoxes;
    RussianGroupBox* m_OtherDiseasesBox = nullptr;
    QTextEdit* m_OtherDiseasesEdit = nullptr;
    /// The answer groups of the general questionnaire in question order, and its follow-up edits.
    std::vector<GroupButton*> m_AnswerGroups;
    std::vector<QLineEdit*> m_FollowUpEdits;

    std::vector<QCheckBox*> m_UpperFrenumBoxes;
    std::vector<QCheckBox*> m_LowerFrenumBoxes;
    std::vector<QCheckBox*> m_TongueFrenumBoxes;
    GroupButton* m_TongueGroup = nullptr;
    GroupButton* m_VestibuleGroup = nullptr;
    std::vector<QCheckBox*> m_MucosaBoxes;
    GroupButton* m_DentitionGroup = nullptr;
    GroupButton* m_HygieneGroup = nullptr;
    RusianTable* m_UpperAnomalyTable = nullptr;
    RusianTable* m_LowerAnomalyTable = nullptr;
    RussianToothPicture* m_ToothPicture = nullptr;
    RusianTooth* m_ToothEditor = nullptr;

    PictureWidget* m_FrontalPhotoView = nullptr;
    PictureWidget* m_ProfilePhotoView = nullptr;
    std::array<QSpinBox*, 4> m_FaceSizeSpins{}; ///< zy-zy, n-me, n-sn, sn-me
    std::array<GroupButton*, 9> m_FaceChoiceGroups{};

    std::array<QDoubleSpinBox*, 12> m_ArchSizeSpins{};
    QCheckBox* m_UpperArchNormalBox = nullptr;
    QCheckBox* m_LowerArchNormalBox = nullptr;
    RussianArcPicture* m_ArcPicture = nullptr;
    QCheckBox* m_ContactCorrectBox = nullptr;
    RussianGroupBox* m_UpperDiastemaBox = nullptr;
    QDoubleSpinBox* m_UpperDiastemaSpin = nullptr;
    RussianGroupBox* m_LowerDiastemaBox = nullptr;
    QDoubleSpinBox* m_LowerDiastemaSpin = nullptr;
    RussianGroupBox* m_TremasBox = nullptr;
    std::array<QCheckBox*, 2> m_TremaBoxes{};
    RussianGroupBox* m_CrowdingBox = nullptr;
    /// Upper right, front, left, then lower right, front, left.
    std::array<QCheckBox*, 6> m_CrowdingBoxes{};
    QCheckBox* m_SequenceKeptBox = nullptr;
    RussianGroupBox* m_SequenceBrokenBox = nullptr;
    QLineEdit* m_SequenceEdit = nullptr;
    QCheckBox* m_SymmetryKeptBox = nullptr;
    RussianGroupBox* m_SymmetryBrokenBox = nullptr;
    QLineEdit* m_SymmetryEdit = nullptr;

    /// Classes I, II, III right, then left.
    std::array<QCheckBox*, 6> m_MolarClassBoxes{};
    std::array<QSpinBox*, 2> m_MolarGapSpins{}; ///< right, left
    std::array<QCheckBox*, 6> m_CanineClassBoxes{};
    RussianGroupBox* m_SagittalGapBox = nullptr;
    QSpinBox* m_SagittalGapSpin = nullptr;
    RussianGroupBox* m_ReverseGapBox = nullptr;
    QSpinBox* m_ReverseGapSpin = nullptr;
    QCheckBox* m_ReverseIncisorBox = nullptr;
    QCheckBox* m_IncisorNormalBox = nullptr;
    RussianGroupBox* m_VerticalDisocclusionBox = nullptr;
    QSpinBox* m_VerticalGapSpin = nullptr;
    QSpinBox* m_VerticalTeethSpin = nullptr;
    RussianGroupBox* m_DeepOcclusionBox = nullptr;
    QCheckBox* m_OverThirdBox = nullptr;
    QCheckBox* m_OverHalfBox = nullptr;
    RussianGroupBox* m_DeepDisocclusionBox = nullptr;
    QCheckBox* m_TraumaticBox = nullptr;
    QCheckBox* m_DirectIncisorBox = nullptr;
    QCheckBox* m_AnteriorVerticalNormalBox = nullptr;
    RussianGroupBox* m_LateralDisocclusionBox = nullptr;
    std::array<QCheckBox*, 2> m_LateralDisocclusionSides{}; ///< right, left
    QCheckBox* m_LateralVerticalNormalBox = nullptr;
    RussianGroupBox* m_MidlineShiftBox = nullptr;
    /// Upper right, upper left, lower right, lower left.
    std::array<QCheckBox*, 4> m_MidlineDirectionBoxes{};
    std::array<QSpinBox*, 2> m_MidlineShiftSpins{}; ///< upper, lower
    QCheckBox* m_MidlineNormalBox = nullptr;
    RussianGroupBox* m_CrossBiteBox = nullptr;
    /// Palatal, lingual, upper vestibular, lower vestibular occlusion, on the right and the left.
    std::array<QCheckBox*, 4> m_CrossBiteRight{};
    std::array<QCheckBox*, 4> m_CrossBiteLeft{};

    QDateEdit* m_CephalogramDateEdit = nullptr;
    QSpinBox* m_CephalogramAgeSpin = nullptr;
    /// Every value box of the cephalogram pages on show with the value it stands for.
    std::vector<std::pair<QPointer<QDoubleSpinBox>, float*>> m_CephalometryBoxes;
    GroupButton* m_UpperLipLineGroup = nullptr;
    std::array<QDoubleSpinBox*, 2> m_UpperLipDistances{}; ///< in front, behind
    GroupButton* m_LowerLipLineGroup = nullptr;
    std::array<QDoubleSpinBox*, 2> m_LowerLipDistances{};
    std::array<QDoubleSpinBox*, 6> m_HarmonySpins{};

    QDateEdit* m_PanoramicDateEdit = nullptr;
    QSpinBox* m_PanoramicAgeSpin = nullptr;
    /// Upper, lower, TMJ, none.
    std::array<QCheckBox*, 4> m_AsymmetryBoxes{};
    QCheckBox* m_CleftPalateBox = nullptr;
    RussianGroupBox* m_CleftProcessBox = nullptr;
    GroupButton* m_CleftSideGroup = nullptr;
    QCheckBox* m_CleftNoneBox = nullptr;
    QLineEdit* m_DestructionEdit = nullptr;
    QCheckBox* m_DestructionNoneBox = nullptr;
    QLineEdit* m_AtrophyEdit = nullptr;
    QCheckBox* m_AtrophyNoneBox = nullptr;

    GroupButton* m_EschlerBittnerGroup = nullptr;
    GroupButton* m_MandibleShiftGroup = nullptr;
    GroupButton* m_CentreLineGroup = nullptr;
    GroupButton* m_LipClosureGroup = nullptr;
    QDoubleSpinBox* m_GapMaxOpeningSpin = nullptr;
    QDoubleSpinBox* m_GapRestSpin = nullptr;
    /// The cells of the instrumental tables, in the order of the record's lists.
    std::vector<QLineEdit*> m_ElectromyographyEdits;
    std::vector<QLineEdit*> m_MyotonometryEdits;
    std::vector<QDateEdit*> m_PeriotestDateEdits;
    std::vector<QLineEdit*> m_PeriotestEdits;
    RussianFootPicture* m_FootPicture = nullptr;

    QTextEdit* m_AdditionalMethodsEdit = nullptr;
    /// Grounds, main diagnosis, complications, accompanying diseases, external cause.
    std::vector<QTextEdit*> m_DiagnosisEdits;
    QComboBox* m_DiagnosisCodeCombo = nullptr;
    QTextEdit* m_ExaminationPlanEdit = nullptr;
    QTextEdit* m_TreatmentPlanEdit = nullptr;
    QCheckBox* m_ConsentBox = nullptr;
    QCheckBox* m_RefusalBox = nullptr;
    QDateEdit* m_ConsentDateEdit = nullptr;
    QTimeEdit* m_ConsentTimeEdit = nullptr;
};

} // namespace Tovo::Components
