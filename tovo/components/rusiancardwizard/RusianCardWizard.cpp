/*
 * Runs a modal dialog in which a medical card is read and edited through a tree of sections beside
 * a scrollable page. One Entry number indexes the tree row table, the tree items, the page table
 * and the open pages, so these must stay in the same order. Selecting a tree item leads to
 * ReDrawItem, which stores the open page into the card, deletes it, builds the page of the new
 * item and then recolours the tree from the card. Pages are built through StartPage and
 * FinishPage, and composite pages stack the pages of other entries and store them one by one.
 * Closing the dialog goes through the same exchange with no new item, which is how the last page
 * reaches the card.
 */
#include "tovo/components/rusiancardwizard/RusianCardWizard.h"

#include "tovo/components/GroupButton.h"
#include "tovo/components/russiancard/RussianGroupBox.h"
#include "tovo/studies/RusianCardData.h"
#include "tovo/utils/Log.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDebug>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace Tovo::Components {

using Studies::RusianCardData;

namespace {

// One row of the section tree. The position of a row in kTreeRows is its Entry number, so
// inserting or moving a row means changing Entry in the same way.
struct CardTreeRow {
    // Nesting level, 0 for a top-level topic. A row may be at most one level deeper than the row
    // above it, because CreateTree takes the parent from the rows already passed and a skipped
    // level would leave a null parent.
    int depth;
    // UTF-8 caption, decoded with fromUtf8 when the tree is created.
    const char* text;
    // Repeats the caption as a tool tip when true, so that a caption cut off by the narrow tree
    // column can still be read.
    bool toolTip;
    // Asked of the card whenever the tree is coloured or filtered; a result equal to FilledColor
    // marks the section as complete for ApplyVisibility.
    QColor (RusianCardData::*colour)() const; ///< none for the whole-card entry
};

// The tree in the order of the fully expanded tree, which is also the order of Entry.
const std::array<CardTreeRow, RusianCardWizard::EntryCount> kTreeRows = {{
    {0, u8"Медицинская карта полностью", false, nullptr},
    {0, u8"ПАСПОРТНАЯ ЧАСТЬ", false, &RusianCardData::PassportPartColor},
    {1, u8"1. Фамилия, имя, отчество", false, &RusianCardData::NameColor},
    {1, u8"2. Пол", false, &RusianCardData::SexColor},
    {1, u8"3. Дата рождения", false, &RusianCardData::BirthDateColor},
    {1, u8"4. Место регистрации", false, &RusianCardData::RegistrationColor},
    {1, u8"5. Местность", false, &RusianCardData::LocalityColor},
    {1, u8"6. Семейное положение", false, &RusianCardData::MaritalStatusColor},
    {1, u8"7. Образование", false, &RusianCardData::EducationColor},
    {1, u8"8. Занятость", false, &RusianCardData::EmploymentColor},
    {1, u8"9. Место работы", false, &RusianCardData::WorkplaceColor},
    {1, u8"10. Полис ОМС", false, &RusianCardData::PolicyColor},
    {1, u8"11. СНИЛС", false, &RusianCardData::SnilsColor},
    {1, u8"12. Наименование страховой медицинской организации", true, &RusianCardData::InsuranceCompanyColor},
    {1, u8"13. Паспорт", false, &RusianCardData::PassportColor},
    {1, u8"14. Вид оплаты", false, &RusianCardData::PaymentKindColor},
    {1, u8"15. Код категории льготы", false, &RusianCardData::BenefitColor},
    {1, u8"16. Направлен мед. организацией", false, &RusianCardData::ReferralColor},
    {2, u8"16.1. основной", false, &RusianCardData::ReferralDiagnosisColor},
    {2, u8"16.2. осложнения основного", false, &RusianCardData::ReferralComplicationsColor},
    {1, u8"17. ЖАЛОБЫ", false, &RusianCardData::ComplaintsColor},
    {2, u8"17.1. эстетические", false, &RusianCardData::AestheticComplaintsColor},
    {2, u8"17.2. морфологические", false, &RusianCardData::MorphologicalComplaintsColor},
    {2, u8"17.3. функциональные ", false, &RusianCardData::FunctionalComplaintsColor},
    {0, u8"18. АНАМНЕЗ", false, &RusianCardData::AnamnesisColor},
    {1, u8"18.1. Нарушение здоровья матери", false, &RusianCardData::MotherHealthColor},
    {1, u8"18.2. Рожден", false, &RusianCardData::BirthTermColor},
    {1, u8"18.3. Вид вскармливания", false, &RusianCardData::FeedingColor},
    {1, u8"18.4. Начало прорез. первых временных зубов", false, &RusianCardData::FirstTeethEruptionColor},
    {1, u8"18.5. Начало смены передних зубов", false, &RusianCardData::FrontTeethChangeColor},
    {1, u8"18.6. Наличие вредных привычек ", false, &RusianCardData::HarmfulHabitsColor},
    {1, u8"18.7. Наличие врожденных аномалий развития челюстно-лицевой области", true, &RusianCardData::RelativesColor},
    {1, u8"18.8. Перенесенные и сопутствующие заболевания", true, &RusianCardData::PastDiseasesColor},
    {1, u8"18.9. Проводилось ранее ортодонтическое лечение", true, &RusianCardData::OrthodonticTreatmentColor},
    {2, u8"18.9.1 Длительность лечения", false, &RusianCardData::TreatmentDurationColor},
    {2, u8"18.9.2. Вид аппаратуры", false, &RusianCardData::ApplianceKindColor},
    {1, u8"18.10 ОБЩИЙ МЕДИЦИНСКИЙ АНАМНЕЗ", false, &RusianCardData::GeneralAnamnesisColor},
    {0, u8"19. ОСМОТР ЛИЦА. КЕФАЛОМЕТРИЯ", false, &RusianCardData::FaceColor},
    {1, u8"19.1. Лицо анфас", false, &RusianCardData::FrontalFaceColor},
    {2, u8"19.1.1. Ширина лица", false, &RusianCardData::FaceWidthColor},
    {2, u8"19.1.2. Высота лица", false, &RusianCardData::FaceHeightColor},
    {2, u8"19.1.3. Лицо симметричное", false, &RusianCardData::FaceSymmetryColor},
    {2, u8"19.1.4. Подбородок смещен", false, &RusianCardData::ChinShiftColor},
    {2, u8"19.1.5. Выраженность надподбородочной складки", true, &RusianCardData::SupramentalFoldColor},
    {2, u8"19.1.6. Губы сомкнуты", false, &RusianCardData::LipsClosedColor},
    {2, u8"19.1.7. Симптом «десневой улыбки", false, &RusianCardData::GummySmileColor},
    {1, u8"19.2. Лицо в профиль", false, &RusianCardData::ProfileFaceColor},
    {2, u8"19.2.1. Тип профиля", false, &RusianCardData::ProfileTypeColor},
    {2, u8"19.2.2. Положение верхней губы", false, &RusianCardData::UpperLipPositionColor},
    {2, u8"19.2.3. Положение нижней губы", false, &RusianCardData::LowerLipPositionColor},
    {2, u8"19.2.4. Положение подбородка", false, &RusianCardData::ChinPositionColor},
    {0, u8"20. ОСМОТР ПОЛОСТИ РТА", false, &RusianCardData::MouthColor},
    {1, u8"20.1. Мягкие ткани полости рта", false, &RusianCardData::SoftTissuesColor},
    {2, u8"20.1.1. Уздечка верхней губы", false, &RusianCardData::UpperLipFrenumColor},
    {2, u8"20.1.2. Уздечка нижней губы", false, &RusianCardData::LowerLipFrenumColor},
    {2, u8"20.1.3. Уздечка языка", false, &RusianCardData::TongueFrenumColor},
    {2, u8"20.1.4. Язык", false, &RusianCardData::TongueColor},
    {2, u8"20.1.5. Преддверие полости рта", false, &RusianCardData::OralVestibuleColor},
    {2, u8"20.1.6. Слизистая оболочка", false, &RusianCardData::MucosaColor},
    {1, u8"20.2. Зубы", false, &RusianCardData::TeethColor},
    {2, u8"20.2.1. Окклюзия", false, &RusianCardData::DentitionColor},
    {2, u8"20.2.2. Гигиена полости рта", false, &RusianCardData::OralHygieneColor},
    {2, u8"20.2.3. Аномалии зубов", false, &RusianCardData::ToothAnomaliesColor},
    {2, u8"20.2.4. Зубная формула (Приложение 3)", false, &RusianCardData::DentalFormulaColor},
    {1, u8"20.3. Зубные ряды (Приложение 4)", false, &RusianCardData::ArchesColor},
    {2, u8"20.3.1. Размеры зубных рядов и апикальных базисов челюстей", true, &RusianCardData::ArchSizesColor},
    {2, u8"20.3.2. Форма зубных рядов", false, &RusianCardData::ArchShapeColor},
    {2, u8"20.3.3. Контакт соседних зубов", false, &RusianCardData::NeighbourContactsColor},
    {3, u8"20.3.3.1. Диастема между 1.1 и 2.1", false, &RusianCardData::UpperDiastemaColor},
    {3, u8"20.3.3.2. Диастема между 3.1 и 4.1", false, &RusianCardData::LowerDiastemaColor},
    {3, u8"20.3.3.3. Тремы", false, &RusianCardData::TremasColor},
    {3, u8"20.3.3.4. Скученное положение", false, &RusianCardData::CrowdingColor},
    {2, u8"20.3.4. Нарушение последовательность рас¬по¬ло¬жения зубов", true, &RusianCardData::ToothSequenceColor},
    {2, u8"20.3.5. Симметричность расположения зубов", true, &RusianCardData::ToothSymmetryColor},
    {1, u8"20.4. Окклюзия", false, &RusianCardData::OcclusionColor},
    {2, u8"20.4.1. Сагиттальное направление", false, &RusianCardData::SagittalColor},
    {3, u8"20.4.1.1. Окклюзия моляров справа", false, &RusianCardData::MolarOcclusionColor},
    {3, u8"20.4.1.2. Окклюзия клыков справа ", false, &RusianCardData::CanineOcclusionColor},
    {3, u8"20.4.1.3. Смыкание резцов", false, &RusianCardData::IncisorClosureColor},
    {2, u8"20.4.2. Вертикальное направление", false, &RusianCardData::VerticalColor},
    {3, u8"20.4.2.1. Передний отдел ", false, &RusianCardData::AnteriorVerticalColor},
    {3, u8"20.4.2.2. Боковой отдел ", false, &RusianCardData::LateralVerticalColor},
    {2, u8"20.4.3. Трансверсальное направление", false, &RusianCardData::TransversalColor},
    {3, u8"20.4.3.1. Передний отдел ", false, &RusianCardData::AnteriorTransversalColor},
    {3, u8"20.4.3.2. Боковой отдел зубных рядов", false, &RusianCardData::LateralTransversalColor},
    {0, u8"21. РЕНТГЕНОЛОГИЧЕСКОЕ ИССЛЕДОВАНИЕ", false, &RusianCardData::XRayColor},
    {1, u8"21.1. Ортопантомография челюстей", false, &RusianCardData::PanoramicColor},
    {2, u8"21.1.1. Асимметрия развития тел челюстей", false, &RusianCardData::JawAsymmetryColor},
    {2, u8"21.1.2. Врожденная расщелина", false, &RusianCardData::CleftColor},
    {2, u8"21.1.3. Деструкция костной ткани челюсти в области", true, &RusianCardData::BoneDestructionColor},
    {2, u8"21.1.4. Атрофия костных перегородок в области", true, &RusianCardData::SeptaAtrophyColor},
    {1, u8"21.2. ТРГ головы в боковой проекции", false, &RusianCardData::CephalogramColor},
    {2, u8"21.2.1. Положение и наклон резцов и моляров", true, &RusianCardData::IncisorsAndMolarsColor},
    {2, u8"21.2.2. Продольные и вертикальные размеры челюстей", true, &RusianCardData::JawSizesColor},
    {2, u8"21.2.3. Положение и наклон челюстей", false, &RusianCardData::JawInclinationColor},
    {2, u8"21.2.4. Соотношение челюстных костей по сагиттали и вертикали", true, &RusianCardData::JawRelationColor},
    {2, u8"21.2.5. Профиль мягких тканей лица", false, &RusianCardData::SoftTissueProfileColor},
    {2, u8"21.2.6. Оценка положения и наклона челюстей", true, &RusianCardData::JawPositionChoiceColor},
    {2, u8"21.2.7. Прогноз типа роста лицевого отдела черепа", true, &RusianCardData::GrowthPrognosisColor},
    {2, u8"21.2.8. «К»-анализ", false, &RusianCardData::KAnalysisColor},
    {2, u8"21.2.9.  Оценка гармоничности окклюзии", false, &RusianCardData::OcclusionHarmonyColor},
    {0, u8"22. ФУНКЦИОНАЛЬНЫЕ МЕТОДЫ ОБСЛЕДОВАНИЯ (Приложение 6)", true, &RusianCardData::FunctionalTestsColor},
    {1, u8"22.1. Клинические функциональные пробы", false, &RusianCardData::ClinicalTestsColor},
    {2, u8"22.1.1. Проба Эшлера-Битнера:", false, &RusianCardData::EschlerBittnerColor},
    {2, u8"22.1.2. Пробы Ильиной-Маркосян:", false, &RusianCardData::IlyinaMarkosyanColor},
    {2, u8"22.1.3. Проба положения губ при сомкнутых зубных рядах:", true, &RusianCardData::LipClosureColor},
    {2, u8"22.1.4. Измерение вертикальной щели между резцами:", true, &RusianCardData::IncisorGapColor},
    {1, u8"22.2. Электромиография", false, &RusianCardData::ElectromyographyColor},
    {1, u8"22.3. Миотонометрия", false, &RusianCardData::MyotonometryColor},
    {1, u8"22.4. Периотестометрия", false, &RusianCardData::PeriotestColor},
    {1, u8"22.5. Постурально-стабилометрическое исследование", true, &RusianCardData::PosturographyColor},
    {0, u8"23. ДОПОЛНИТЕЛЬНЫЕ МЕТОДЫ ОБСЛЕДОВАНИЯ", false, &RusianCardData::AdditionalExaminationsColor},
    {0, u8"24. Клинический диагноз", false, &RusianCardData::DiagnosisColor},
    {0, u8"25. План обследования", false, &RusianCardData::ExaminationPlanColor},
    {0, u8"26. План лечения", false, &RusianCardData::TreatmentPlanColor},
    {0, u8"27. Информированное добровольное согласие", false, &RusianCardData::ConsentColor},
    {0, u8"28. Дневник врача-ортодонта", false, &RusianCardData::JournalColor},
}};

// The pages the whole-card page stacks, in the card's order.
const std::vector<RusianCardWizard::Entry> kCardItems = {
    RusianCardWizard::Item1,  RusianCardWizard::Item2,  RusianCardWizard::Item3,  RusianCardWizard::Item4,
    RusianCardWizard::Item5,  RusianCardWizard::Item6,  RusianCardWizard::Item7,  RusianCardWizard::Item8,
    RusianCardWizard::Item9,  RusianCardWizard::Item10, RusianCardWizard::Item11, RusianCardWizard::Item12,
    RusianCardWizard::Item13, RusianCardWizard::Item14, RusianCardWizard::Item15, RusianCardWizard::Item16,
    RusianCardWizard::Item17, RusianCardWizard::Item18, RusianCardWizard::Item19, RusianCardWizard::Item20,
    RusianCardWizard::Item21, RusianCardWizard::Item22, RusianCardWizard::Item23, RusianCardWizard::Item24,
    RusianCardWizard::Item25, RusianCardWizard::Item26, RusianCardWizard::Item27, RusianCardWizard::Item28};

// The earliest date the date editors offer stands for "no date"; a stored date on or before it
// moves that mark a day before itself.
const QDate kNoCardDate(1900, 1, 1);

} // namespace

// Sets up the card first, then the widgets, the tree and finally the first page; the order matters
// because the switches' slots and the page builders use the tree and the card. A card passed in is
// used through its pointer and not owned, so it has to outlive the dialog. The study and the title
// are just kept for later use.
RusianCardWizard::RusianCardWizard(Studies::Study* study, RusianCardData* card, const QString& title, QWidget* parent)
    : QDialog(parent)
{
    // Without a card the dialog edits an empty one of its own, so the rest of the class can
    // dereference m_Card without testing it. That card is destroyed with the dialog.
    if (!card) {
        m_OwnCard = std::make_unique<RusianCardData>();
        card = m_OwnCard.get();
    }
    m_Card = card;
    // ReDrawItem returns at once while this is true, so it must be false before the first page is
    // built and before signals can arrive.
    m_Busy = false;

    // With no primary screen an invalid QSize is passed on, whose negative sides make
    // SizeForDesktop choose the smaller window.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize size = SizeForDesktop(screen ? screen->size() : QSize());
    // The starting size is also the minimum: the user can enlarge the window but not shrink it
    // below this.
    setMinimumSize(size);
    resize(size);

    m_Study = study;
    m_Title = title;
    // Reads both m_Card and m_Title, so it has to follow their assignment.
    UpdateTitle();
    setAttribute(Qt::WA_MouseTracking);
    setFocusPolicy(Qt::StrongFocus);
    // Blocks input to the application's other windows while the dialog is open.
    setWindowModality(Qt::ApplicationModal);

    m_Content = new QWidget(this);
    m_Tree = new QTreeWidget(m_Content);
    m_Tree->setColumnCount(1);
    m_PageArea = new QScrollArea(m_Content);
    // Lets the scroll area stretch a page to its own width; the page scrolls when its minimum size
    // is larger than the view.
    m_PageArea->setWidgetResizable(true);
    m_PageArea->setContentsMargins(5, 5, 5, 5);

    auto* buttonRow = new QWidget(m_Content);
    auto* buttonLayout = new QHBoxLayout(buttonRow);
    // Makes a button that shows just a picture; the row widget is its parent and deletes it.
    auto makeButton = [buttonRow](const char* picture) {
        auto* button = new QPushButton(QString(), buttonRow);
        button->setIcon(QIcon(QString::fromLatin1(picture)));
        return button;
    };
    m_NextItemButton = makeButton(":/resources/single_right.png");
    m_NextTopicButton = makeButton(":/resources/double_right.png");
    m_PrevItemButton = makeButton(":/resources/single_left.png");
    m_PrevTopicButton = makeButton(":/resources/double_left.png");
    connect(m_NextItemButton, &QPushButton::clicked, this, &RusianCardWizard::NextItemClickedSlot);
    connect(m_NextTopicButton, &QPushButton::clicked, this, &RusianCardWizard::NextTopicClickedSlot);
    connect(m_PrevItemButton, &QPushButton::clicked, this, &RusianCardWizard::PrevItemClickedSlot);
    connect(m_PrevTopicButton, &QPushButton::clicked, this, &RusianCardWizard::PrevTopicClickedSlot);
    // The order of adding is the order on screen: topic back, item back, item forward, topic
    // forward, so the double arrows stand at the outer ends.
    buttonLayout->addWidget(m_PrevTopicButton);
    buttonLayout->addWidget(m_PrevItemButton);
    buttonLayout->addWidget(m_NextItemButton);
    buttonLayout->addWidget(m_NextTopicButton);

    auto* switchRow = new QWidget(m_Content);
    auto* switchLayout = new QHBoxLayout(switchRow);
    m_ShowColourSwitch = new QCheckBox(QString::fromUtf8(u8"Показать разделы разным цветом"), switchRow);
    m_ShowUnfilledSwitch = new QCheckBox(QString::fromUtf8(u8"Показать только незаполненные"), switchRow);
    // Connected before the box is first ticked further down, so that setChecked already runs the
    // slot; this is why the tree has to be filled before that call.
    connect(m_ShowColourSwitch, &QCheckBox::stateChanged, this, &RusianCardWizard::ShowColorClickedSlot);
    connect(m_ShowUnfilledSwitch, &QCheckBox::stateChanged, this, &RusianCardWizard::ShowOnlyCompletedClickedSlot);
    switchLayout->addWidget(m_ShowColourSwitch);
    switchLayout->addWidget(m_ShowUnfilledSwitch);

    auto* grid = new QGridLayout(m_Content);
    // The grid has ten columns: the tree takes two and the page area eight, over nine rows. The
    // tenth row holds the arrow buttons under the tree and the switches under the page.
    grid->addWidget(m_Tree, 0, 0, 9, 2);
    grid->addWidget(m_PageArea, 0, 2, 9, 8);
    grid->addWidget(buttonRow, 9, 0, 1, 2);
    grid->addWidget(switchRow, 9, 2, 1, 8);
    auto* dialogLayout = new QVBoxLayout(this);
    dialogLayout->addWidget(m_Content);

    // Must come before anything that uses m_Entries: TreeEntry, the colouring, and the stack pages
    // that read their children from the tree.
    CreateTree();
    // Selected while currentItemChanged is still unconnected, so this does not start a page
    // exchange; the first page is built directly at the end of the constructor.
    m_Tree->setCurrentItem(TreeEntry(WholeCard));
    m_Tree->expandAll();

    m_ShowColours = true;
    // Ticking the box emits stateChanged, and ShowColorClickedSlot colours the tree for the first
    // time from the card as it was passed in.
    m_ShowColourSwitch->setChecked(true);

    // The direct connection makes the exchange run inside setCurrentItem: when that call returns,
    // the old page is stored and the new one is in place.
    connect(m_Tree, &QTreeWidget::currentItemChanged, this, &RusianCardWizard::myItemChanged, Qt::DirectConnection);

    // The first page is filled with the wizard idle, so the rules that keep the page's controls
    // consistent settle the stored values: a finding and its "normal" box stored together show
    // the one filled last, a code chosen in a picker is written into its text.
    QWidget* page = BuildWholeCardPage(m_PageArea);
    // The scroll area takes ownership of the page; ReDrawItem later takes it back in order to
    // delete it.
    m_PageArea->setWidget(page);
    // Needed by the next exchange, which finds the entry to store by comparing this pointer with
    // m_Pages.
    m_CurrentPage = page;

    // Accepting and rejecting are handled alike: both store the open page, so closing with Escape
    // keeps the input instead of discarding it.
    connect(this, &QDialog::accepted, this, &RusianCardWizard::onCloseDialog);
    connect(this, &QDialog::rejected, this, &RusianCardWizard::onCloseDialog);
}

// Defaulted here, where RusianCardData is a complete type, as m_OwnCard needs in order to delete
// its card.
RusianCardWizard::~RusianCardWizard() = default;

// Chooses between two fixed window sizes, and the larger one needs both sides to be big enough. A
// 1920x1080 desktop gives 1366x768, while 1280x1024 is tall enough but too narrow and gives
// 800x600.
QSize RusianCardWizard::SizeForDesktop(const QSize& desktop)
{
    if (desktop.width() >= 1366 && desktop.height() >= 768)
        return QSize(1366, 768);
    return QSize(800, 600);
}

// Composes "title - surname first-name patronymic" from the card. The separators are written even
// when a name is empty. The text is a snapshot, so a later change of the names needs another call.
void RusianCardWizard::UpdateTitle()
{
    setWindowTitle(m_Title + QStringLiteral(" - ") + QString::fromStdWString(m_Card->Surname) + QLatin1Char(' ') +
                   QString::fromStdWString(m_Card->FirstName) + QLatin1Char(' ') +
                   QString::fromStdWString(m_Card->Patronymic));
}

// Turns the flat row table into a tree by keeping the chain of items that leads to the current
// row. For row 16.1 at depth 2 the chain is cut to the passport part and item 16, and item 16
// becomes the parent; row 17 at depth 1 then cuts it to the passport part alone. Meant to run
// once, since m_ItemList is appended to and not cleared.
void RusianCardWizard::CreateTree()
{
    std::vector<QTreeWidgetItem*> ancestors;
    for (std::size_t index = 0; index < kTreeRows.size(); ++index) {
        const CardTreeRow& row = kTreeRows[index];
        // Drops the items at this row's depth and deeper, which leaves exactly its ancestors with
        // the direct parent last.
        ancestors.resize(static_cast<std::size_t>(row.depth));
        // An empty chain means depth 0, so the item is attached to the tree itself. In both cases
        // the Qt parent owns the item.
        auto* item = ancestors.empty() ? new QTreeWidgetItem(m_Tree) : new QTreeWidgetItem(ancestors.back());
        const QString text = QString::fromUtf8(row.text);
        item->setText(0, text);
        if (row.toolTip)
            item->setToolTip(0, text);
        // The enabled flag doubles as the mark for "has a page": a disabled item cannot be
        // selected by the user, and Step tests the same flag to pass over it.
        if (!HasPage(static_cast<Entry>(index)))
            item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
        m_Entries[index] = item;
        // The same items in the same order as m_Entries; Step walks this list to move through the
        // tree without regard to nesting.
        m_ItemList.push_back(item);
        ancestors.push_back(item);
    }
    m_Tree->setHeaderLabel(QString::fromUtf8(u8"Pазделы медицинской карты"));
}

// Finds the entry by a linear search over the tree items. EntryCount is the answer for "no entry",
// and a null item gives it too, because CreateTree has filled m_Entries with real items;
// ReDrawItem relies on this when the dialog closes.
RusianCardWizard::Entry RusianCardWizard::EntryOf(const QTreeWidgetItem* item) const
{
    for (std::size_t index = 0; index < m_Entries.size(); ++index)
        if (m_Entries[index] == item)
            return static_cast<Entry>(index);
    return EntryCount;
}

// The range test comes first because it protects the array access; EntryCount itself, which
// EntryOf may return, therefore yields false.
bool RusianCardWizard::HasPage(Entry entry)
{
    return entry >= 0 && entry < EntryCount && Pages()[static_cast<std::size_t>(entry)].build;
}

// Maps an entry to the member functions that build its page and store its input. To add a page,
// register both functions here; CreateTree, navigation and the page exchange then pick it up by
// its Entry number. Several cephalometry entries share one store function, so a store function
// must not be taken as belonging to a single entry.
const std::array<RusianCardWizard::PageOps, RusianCardWizard::EntryCount>& RusianCardWizard::Pages()
{
    // Filled once, on the first call, and shared by all dialogs; this is possible because the
    // table holds pointers to members and no state of a dialog.
    static const std::array<PageOps, EntryCount> pages = [] {
        // The braces set the pointers to null, so an entry left out below counts as having no page
        // and its tree item is disabled.
        std::array<PageOps, EntryCount> ops{};
        // The store pointer may be null, as for Item28 at the end of the list; StorePage then does
        // nothing for that entry.
        auto set = [&ops](Entry entry, Builder build, Store store) { ops[static_cast<std::size_t>(entry)] = {build, store}; };
        set(WholeCard, &RusianCardWizard::BuildWholeCardPage, &RusianCardWizard::StoreWholeCardPage);
        set(PassportPart, &RusianCardWizard::BuildPassportPartPage, &RusianCardWizard::StorePassportPartPage);
        set(Item1, &RusianCardWizard::BuildItem1Page, &RusianCardWizard::StoreItem1Page);
        set(Item2, &RusianCardWizard::BuildItem2Page, &RusianCardWizard::StoreItem2Page);
        set(Item3, &RusianCardWizard::BuildItem3Page, &RusianCardWizard::StoreItem3Page);
        set(Item4, &RusianCardWizard::BuildItem4Page, &RusianCardWizard::StoreItem4Page);
        set(Item5, &RusianCardWizard::BuildItem5Page, &RusianCardWizard::StoreItem5Page);
        set(Item6, &RusianCardWizard::BuildItem6Page, &RusianCardWizard::StoreItem6Page);
        set(Item7, &RusianCardWizard::BuildItem7Page, &RusianCardWizard::StoreItem7Page);
        set(Item8, &RusianCardWizard::BuildItem8Page, &RusianCardWizard::StoreItem8Page);
        set(Item9, &RusianCardWizard::BuildItem9Page, &RusianCardWizard::StoreItem9Page);
        set(Item10, &RusianCardWizard::BuildItem10Page, &RusianCardWizard::StoreItem10Page);
        set(Item11, &RusianCardWizard::BuildItem11Page, &RusianCardWizard::StoreItem11Page);
        set(Item12, &RusianCardWizard::BuildItem12Page, &RusianCardWizard::StoreItem12Page);
        set(Item13, &RusianCardWizard::BuildItem13Page, &RusianCardWizard::StoreItem13Page);
        set(Item14, &RusianCardWizard::BuildItem14Page, &RusianCardWizard::StoreItem14Page);
        set(Item15, &RusianCardWizard::BuildItem15Page, &RusianCardWizard::StoreItem15Page);
        set(Item16, &RusianCardWizard::BuildItem16Page, &RusianCardWizard::StoreItem16Page);
        set(Item16_1, &RusianCardWizard::BuildItem16_1Page, &RusianCardWizard::StoreItem16_1Page);
        set(Item16_2, &RusianCardWizard::BuildItem16_2Page, &RusianCardWizard::StoreItem16_2Page);
        set(Item17, &RusianCardWizard::BuildItem17Page, &RusianCardWizard::StoreItem17Page);
        set(Item17_1, &RusianCardWizard::BuildItem17_1Page, &RusianCardWizard::StoreItem17_1Page);
        set(Item17_2, &RusianCardWizard::BuildItem17_2Page, &RusianCardWizard::StoreItem17_2Page);
        set(Item17_3, &RusianCardWizard::BuildItem17_3Page, &RusianCardWizard::StoreItem17_3Page);
        set(Item18, &RusianCardWizard::BuildItem18Page, &RusianCardWizard::StoreItem18Page);
        set(Item18_1, &RusianCardWizard::BuildItem18_1Page, &RusianCardWizard::StoreItem18_1Page);
        set(Item18_2, &RusianCardWizard::BuildItem18_2Page, &RusianCardWizard::StoreItem18_2Page);
        set(Item18_3, &RusianCardWizard::BuildItem18_3Page, &RusianCardWizard::StoreItem18_3Page);
        set(Item18_4, &RusianCardWizard::BuildItem18_4Page, &RusianCardWizard::StoreItem18_4Page);
        set(Item18_5, &RusianCardWizard::BuildItem18_5Page, &RusianCardWizard::StoreItem18_5Page);
        set(Item18_6, &RusianCardWizard::BuildItem18_6Page, &RusianCardWizard::StoreItem18_6Page);
        set(Item18_7, &RusianCardWizard::BuildItem18_7Page, &RusianCardWizard::StoreItem18_7Page);
        set(Item18_8, &RusianCardWizard::BuildItem18_8Page, &RusianCardWizard::StoreItem18_8Page);
        set(Item18_9, &RusianCardWizard::BuildItem18_9Page, &RusianCardWizard::StoreItem18_9Page);
        set(Item18_9_1, &RusianCardWizard::BuildItem18_9_1Page, &RusianCardWizard::StoreItem18_9_1Page);
        set(Item18_9_2, &RusianCardWizard::BuildItem18_9_2Page, &RusianCardWizard::StoreItem18_9_2Page);
        set(Item18_10, &RusianCardWizard::BuildItem18_10Page, &RusianCardWizard::StoreItem18_10Page);
        set(Item19, &RusianCardWizard::BuildItem19Page, &RusianCardWizard::StoreItem19Page);
        set(Item19_1, &RusianCardWizard::BuildItem19_1Page, &RusianCardWizard::StoreItem19_1Page);
        set(Item19_1_1, &RusianCardWizard::BuildItem19_1_1Page, &RusianCardWizard::StoreItem19_1_1Page);
        set(Item19_1_2, &RusianCardWizard::BuildItem19_1_2Page, &RusianCardWizard::StoreItem19_1_2Page);
        set(Item19_1_3, &RusianCardWizard::BuildItem19_1_3Page, &RusianCardWizard::StoreItem19_1_3Page);
        set(Item19_1_4, &RusianCardWizard::BuildItem19_1_4Page, &RusianCardWizard::StoreItem19_1_4Page);
        set(Item19_1_5, &RusianCardWizard::BuildItem19_1_5Page, &RusianCardWizard::StoreItem19_1_5Page);
        set(Item19_1_6, &RusianCardWizard::BuildItem19_1_6Page, &RusianCardWizard::StoreItem19_1_6Page);
        set(Item19_1_7, &RusianCardWizard::BuildItem19_1_7Page, &RusianCardWizard::StoreItem19_1_7Page);
        set(Item19_2, &RusianCardWizard::BuildItem19_2Page, &RusianCardWizard::StoreItem19_2Page);
        set(Item19_2_1, &RusianCardWizard::BuildItem19_2_1Page, &RusianCardWizard::StoreItem19_2_1Page);
        set(Item19_2_2, &RusianCardWizard::BuildItem19_2_2Page, &RusianCardWizard::StoreItem19_2_2Page);
        set(Item19_2_3, &RusianCardWizard::BuildItem19_2_3Page, &RusianCardWizard::StoreItem19_2_3Page);
        set(Item19_2_4, &RusianCardWizard::BuildItem19_2_4Page, &RusianCardWizard::StoreItem19_2_4Page);
        set(Item20, &RusianCardWizard::BuildItem20Page, &RusianCardWizard::StoreItem20Page);
        set(Item20_1, &RusianCardWizard::BuildItem20_1Page, &RusianCardWizard::StoreItem20_1Page);
        set(Item20_1_1, &RusianCardWizard::BuildItem20_1_1Page, &RusianCardWizard::StoreItem20_1_1Page);
        set(Item20_1_2, &RusianCardWizard::BuildItem20_1_2Page, &RusianCardWizard::StoreItem20_1_2Page);
        set(Item20_1_3, &RusianCardWizard::BuildItem20_1_3Page, &RusianCardWizard::StoreItem20_1_3Page);
        set(Item20_1_4, &RusianCardWizard::BuildItem20_1_4Page, &RusianCardWizard::StoreItem20_1_4Page);
        set(Item20_1_5, &RusianCardWizard::BuildItem20_1_5Page, &RusianCardWizard::StoreItem20_1_5Page);
        set(Item20_1_6, &RusianCardWizard::BuildItem20_1_6Page, &RusianCardWizard::StoreItem20_1_6Page);
        set(Item20_2, &RusianCardWizard::BuildItem20_2Page, &RusianCardWizard::StoreItem20_2Page);
        set(Item20_2_1, &RusianCardWizard::BuildItem20_2_1Page, &RusianCardWizard::StoreItem20_2_1Page);
        set(Item20_2_2, &RusianCardWizard::BuildItem20_2_2Page, &RusianCardWizard::StoreItem20_2_2Page);
        set(Item20_2_3, &RusianCardWizard::BuildItem20_2_3Page, &RusianCardWizard::StoreItem20_2_3Page);
        set(Item20_2_4, &RusianCardWizard::BuildItem20_2_4Page, &RusianCardWizard::StoreItem20_2_4Page);
        set(Item20_3, &RusianCardWizard::BuildItem20_3Page, &RusianCardWizard::StoreItem20_3Page);
        set(Item20_3_1, &RusianCardWizard::BuildItem20_3_1Page, &RusianCardWizard::StoreItem20_3_1Page);
        set(Item20_3_2, &RusianCardWizard::BuildItem20_3_2Page, &RusianCardWizard::StoreItem20_3_2Page);
        set(Item20_3_3, &RusianCardWizard::BuildItem20_3_3Page, &RusianCardWizard::StoreItem20_3_3Page);
        set(Item20_3_3_1, &RusianCardWizard::BuildItem20_3_3_1Page, &RusianCardWizard::StoreItem20_3_3_1Page);
        set(Item20_3_3_2, &RusianCardWizard::BuildItem20_3_3_2Page, &RusianCardWizard::StoreItem20_3_3_2Page);
        set(Item20_3_3_3, &RusianCardWizard::BuildItem20_3_3_3Page, &RusianCardWizard::StoreItem20_3_3_3Page);
        set(Item20_3_3_4, &RusianCardWizard::BuildItem20_3_3_4Page, &RusianCardWizard::StoreItem20_3_3_4Page);
        set(Item20_3_4, &RusianCardWizard::BuildItem20_3_4Page, &RusianCardWizard::StoreItem20_3_4Page);
        set(Item20_3_5, &RusianCardWizard::BuildItem20_3_5Page, &RusianCardWizard::StoreItem20_3_5Page);
        set(Item20_4, &RusianCardWizard::BuildItem20_4Page, &RusianCardWizard::StoreItem20_4Page);
        set(Item20_4_1, &RusianCardWizard::BuildItem20_4_1Page, &RusianCardWizard::StoreItem20_4_1Page);
        set(Item20_4_1_1, &RusianCardWizard::BuildItem20_4_1_1Page, &RusianCardWizard::StoreItem20_4_1_1Page);
        set(Item20_4_1_2, &RusianCardWizard::BuildItem20_4_1_2Page, &RusianCardWizard::StoreItem20_4_1_2Page);
        set(Item20_4_1_3, &RusianCardWizard::BuildItem20_4_1_3Page, &RusianCardWizard::StoreItem20_4_1_3Page);
        set(Item20_4_2, &RusianCardWizard::BuildItem20_4_2Page, &RusianCardWizard::StoreItem20_4_2Page);
        set(Item20_4_2_1, &RusianCardWizard::BuildItem20_4_2_1Page, &RusianCardWizard::StoreItem20_4_2_1Page);
        set(Item20_4_2_2, &RusianCardWizard::BuildItem20_4_2_2Page, &RusianCardWizard::StoreItem20_4_2_2Page);
        set(Item20_4_3, &RusianCardWizard::BuildItem20_4_3Page, &RusianCardWizard::StoreItem20_4_3Page);
        set(Item20_4_3_1, &RusianCardWizard::BuildItem20_4_3_1Page, &RusianCardWizard::StoreItem20_4_3_1Page);
        set(Item20_4_3_2, &RusianCardWizard::BuildItem20_4_3_2Page, &RusianCardWizard::StoreItem20_4_3_2Page);
        set(Item21, &RusianCardWizard::BuildItem21Page, &RusianCardWizard::StoreItem21Page);
        set(Item21_1, &RusianCardWizard::BuildItem21_1Page, &RusianCardWizard::StoreItem21_1Page);
        set(Item21_1_1, &RusianCardWizard::BuildItem21_1_1Page, &RusianCardWizard::StoreItem21_1_1Page);
        set(Item21_1_2, &RusianCardWizard::BuildItem21_1_2Page, &RusianCardWizard::StoreItem21_1_2Page);
        set(Item21_1_3, &RusianCardWizard::BuildItem21_1_3Page, &RusianCardWizard::StoreItem21_1_3Page);
        set(Item21_1_4, &RusianCardWizard::BuildItem21_1_4Page, &RusianCardWizard::StoreItem21_1_4Page);
        set(Item21_2, &RusianCardWizard::BuildItem21_2Page, &RusianCardWizard::StoreItem21_2Page);
        set(Item21_2_1, &RusianCardWizard::BuildItem21_2_1Page, &RusianCardWizard::StoreCephalometryBoxes);
        set(Item21_2_2, &RusianCardWizard::BuildItem21_2_2Page, &RusianCardWizard::StoreCephalometryBoxes);
        set(Item21_2_3, &RusianCardWizard::BuildItem21_2_3Page, &RusianCardWizard::StoreCephalometryBoxes);
        set(Item21_2_4, &RusianCardWizard::BuildItem21_2_4Page, &RusianCardWizard::StoreCephalometryBoxes);
        set(Item21_2_5, &RusianCardWizard::BuildItem21_2_5Page, &RusianCardWizard::StoreItem21_2_5Page);
        set(Item21_2_6, &RusianCardWizard::BuildItem21_2_6Page, &RusianCardWizard::StoreCephalometryBoxes);
        set(Item21_2_7, &RusianCardWizard::BuildItem21_2_7Page, &RusianCardWizard::StoreCephalometryBoxes);
        set(Item21_2_8, &RusianCardWizard::BuildItem21_2_8Page, &RusianCardWizard::StoreCephalometryBoxes);
        set(Item21_2_9, &RusianCardWizard::BuildItem21_2_9Page, &RusianCardWizard::StoreCephalometryBoxes);
        set(Item22, &RusianCardWizard::BuildItem22Page, &RusianCardWizard::StoreItem22Page);
        set(Item22_1, &RusianCardWizard::BuildItem22_1Page, &RusianCardWizard::StoreItem22_1Page);
        set(Item22_1_1, &RusianCardWizard::BuildItem22_1_1Page, &RusianCardWizard::StoreItem22_1_1Page);
        set(Item22_1_2, &RusianCardWizard::BuildItem22_1_2Page, &RusianCardWizard::StoreItem22_1_2Page);
        set(Item22_1_3, &RusianCardWizard::BuildItem22_1_3Page, &RusianCardWizard::StoreItem22_1_3Page);
        set(Item22_1_4, &RusianCardWizard::BuildItem22_1_4Page, &RusianCardWizard::StoreItem22_1_4Page);
        set(Item22_2, &RusianCardWizard::BuildItem22_2Page, &RusianCardWizard::StoreItem22_2Page);
        set(Item22_3, &RusianCardWizard::BuildItem22_3Page, &RusianCardWizard::StoreItem22_3Page);
        set(Item22_4, &RusianCardWizard::BuildItem22_4Page, &RusianCardWizard::StoreItem22_4Page);
        set(Item22_5, &RusianCardWizard::BuildItem22_5Page, &RusianCardWizard::StoreItem22_5Page);
        set(Item23, &RusianCardWizard::BuildItem23Page, &RusianCardWizard::StoreItem23Page);
        set(Item24, &RusianCardWizard::BuildItem24Page, &RusianCardWizard::StoreItem24Page);
        set(Item25, &RusianCardWizard::BuildItem25Page, &RusianCardWizard::StoreItem25Page);
        set(Item26, &RusianCardWizard::BuildItem26Page, &RusianCardWizard::StoreItem26Page);
        set(Item27, &RusianCardWizard::BuildItem27Page, &RusianCardWizard::StoreItem27Page);
        set(Item28, &RusianCardWizard::BuildItem28Page, nullptr);
        return ops;
    }();
    return pages;
}

// Returns null for an entry without a builder, and callers have to test for that. The entry must
// be below EntryCount, since the index is not checked here, unlike in HasPage.
QWidget* RusianCardWizard::BuildPage(Entry entry, QWidget* parent)
{
    // A pointer to member, so it is called on this dialog with the ->* syntax below.
    const Builder build = Pages()[static_cast<std::size_t>(entry)].build;
    return build ? (this->*build)(parent) : nullptr;
}

// Writes the input of one page into the card. It can be called for an entry whose page is not
// open: a missing store function or a negative PageExists makes it do nothing, which lets
// composite pages go through their whole list without checking.
void RusianCardWizard::StorePage(Entry entry)
{
    const Store store = Pages()[static_cast<std::size_t>(entry)].store;
    if (store && PageExists(entry))
        (this->*store)();
}

// ---- Page exchange -----------------------------------------------------------------------------

void RusianCardWizard::ReDrawItem(QTreeWidgetItem* item)
{
    // Ignores a selection change that arrives during an exchange, which would otherwise delete a
    // page while it is being stored or built. An empty page area also ends the call: after closing
    // has removed the page there is nothing left to store.
    if (m_Busy || !m_PageArea->widget())
        return;
    // Stays false when an exception cuts the exchange short, and the recolouring below is then
    // skipped.
    bool exchanged = false;
    {
        // Whatever happens while the pages are exchanged, the wizard reacts again afterwards.
        m_Busy = true;
        // Keeps the area from painting the empty state between the removal of the old page and the
        // arrival of the new one.
        m_PageArea->setUpdatesEnabled(false);
        // Declared outside the try block, so it also covers the catch branch and exceptions not
        // derived from std::exception. It runs at the end of the enclosing block, hence before the
        // colours are applied.
        const auto release = qScopeGuard([this] {
            m_PageArea->setUpdatesEnabled(true);
            m_Busy = false;
        });
        // A page that fails to store or to build ends the exchange where it failed; the record
        // keeps what was stored before.
        try {
            // The open page is looked up by its pointer and not by the tree's current item,
            // because by the time currentItemChanged arrives the tree already points at the new
            // item.
            for (std::size_t index = 0; index < m_Pages.size(); ++index) {
                // Without the null test a missing current page would compare equal to an entry
                // whose page pointer is null, and the wrong entry would be chosen.
                if (m_CurrentPage && m_Pages[index] == m_CurrentPage) {
                    // Has to happen before the delete below, since the controls that hold the
                    // input are destroyed with the page. For a stack page this call goes on to the
                    // pages inside it.
                    StorePage(static_cast<Entry>(index));
                    break;
                }
            }
            // takeWidget hands ownership back to the caller, so the page is deleted here together
            // with its child controls, before the new page is built.
            delete m_PageArea->takeWidget();
            // Cleared at once: if building the next page throws, no pointer to the deleted page is
            // left behind.
            m_CurrentPage = nullptr;

            // A null item gives EntryCount, so nothing is built and the area stays empty; this is
            // the path taken on closing.
            const Entry entry = EntryOf(item);
            if (entry != EntryCount) {
                if (QWidget* page = BuildPage(entry, m_PageArea)) {
                    m_PageArea->setWidget(page);
                    m_CurrentPage = page;
                }
            }

            // Remembers the position among the siblings, not the Entry number. Item 2 is the
            // second child of the passport part and gives 1; topic 18 is the third top-level item
            // and gives 2. On closing, the tree still has its current item, so the last position
            // is written again.
            if (const QTreeWidgetItem* current = m_Tree->currentItem()) {
                const QTreeWidgetItem* parent = current->parent();
                // The const_cast serves Qt's signature, which takes a non-const pointer; the item
                // is just looked up, not changed.
                m_Card->CurrentItemRow = parent ? parent->indexOfChild(const_cast<QTreeWidgetItem*>(current))
                                                : m_Tree->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(current));
            }
            exchanged = true;
        } catch (const std::exception& error) {
            // The error ends here and is not passed on, because this code runs inside a signal
            // from the tree or the dialog, where no caller could handle it.
            Tovo::Utils::WriteLog("RusianCardWizard::ReDrawItem page exchange failed: %s", error.what());
        }
    }
    // Recomputed after the store, because the input just written may have completed or emptied
    // sections and so changed their colours.
    if (exchanged && m_ShowColours)
        ApplyColours();
    if (!m_CurrentPage)
        qDebug() << "Active item not set";
}

// Runs after the tree has moved to the new item. The previous item is not needed, as ReDrawItem
// knows the open page by itself.
void RusianCardWizard::myItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* /*previous*/)
{
    ReDrawItem(current);
}

void RusianCardWizard::myItemClicked(QTreeWidgetItem* item, int /*column*/)
{
    ReDrawItem(item);
}

// Uses the exchange with no target: the open page is stored and deleted, and no new one is built.
void RusianCardWizard::onCloseDialog()
{
    ReDrawItem(nullptr);
}

// ---- Navigation --------------------------------------------------------------------------------

void RusianCardWizard::Step(int direction, bool topic)
{
    // With no current item the search ends at end(), nothing is selected, and the call just
    // returns the focus to the tree.
    const auto found = std::find(m_ItemList.begin(), m_ItemList.end(), m_Tree->currentItem());
    if (found != m_ItemList.end()) {
        // Starts at the neighbour, not at the current item. The index is signed because a step
        // back from the first item gives -1, which the loop condition then rejects.
        auto index = static_cast<std::ptrdiff_t>(found - m_ItemList.begin()) + direction;
        const auto count = static_cast<std::ptrdiff_t>(m_ItemList.size());
        // Stops at both ends without wrapping round; if no suitable item is found, the selection
        // stays where it was.
        for (; index >= 0 && index < count; index += direction) {
            QTreeWidgetItem* candidate = m_ItemList[static_cast<std::size_t>(index)];
            // Entries without a page of their own are passed over.
            if (!(candidate->flags() & Qt::ItemIsEnabled))
                continue;
            // In topic mode the walk goes on until it meets an item without a parent. From 16.1 a
            // topic step forward lands on 18, the next top-level row; a step back lands on the
            // passport part, the topic that 16.1 itself belongs to.
            if (!topic || !candidate->parent()) {
                // This alone changes the page, through currentItemChanged and myItemChanged.
                m_Tree->setCurrentItem(candidate);
                break;
            }
        }
    }
    // The click may have moved the focus to the arrow button; giving it back lets the user go on
    // with the keyboard in the tree.
    m_Tree->setFocus(Qt::OtherFocusReason);
}

// The first argument is the direction in the flattened tree, the second tells whether to stop at
// top-level topics alone.
void RusianCardWizard::NextItemClickedSlot() { Step(1, false); }
void RusianCardWizard::PrevItemClickedSlot() { Step(-1, false); }
void RusianCardWizard::NextTopicClickedSlot() { Step(1, true); }
void RusianCardWizard::PrevTopicClickedSlot() { Step(-1, true); }

// ---- Display switches --------------------------------------------------------------------------

void RusianCardWizard::ShowColorClickedSlot(int /*state*/)
{
    // Read from the box itself, so the state argument is not needed.
    m_ShowColours = m_ShowColourSwitch->isChecked();
    // Works on the card as last stored: input still on the open page shows in the colours after
    // the next exchange.
    ApplyColours();
}

// Colours the tree captions by the state of the card, or gives them back their normal colour when
// the switch is off. The card is asked anew on each call, nothing is cached.
void RusianCardWizard::ApplyColours()
{
    // A blank item supplies the default brush, which leaves the choice of text colour to the
    // widget's style and palette instead of fixing one.
    const QBrush standard = QTreeWidgetItem().foreground(0);
    for (std::size_t index = 0; index < kTreeRows.size(); ++index) {
        // Null for the whole-card row, which then keeps its foreground while colours are on; hence
        // the test before the call.
        const auto colour = kTreeRows[index].colour;
        if (!m_ShowColours)
            m_Entries[index]->setForeground(0, standard);
        else if (colour)
            m_Entries[index]->setForeground(0, QBrush((m_Card->*colour)()));
    }
}

// Despite its name it leads to a tree of the sections still to be filled in. The order of the two
// calls matters: the fill state comes from the card, so the open page has to be stored before the
// filter looks at it.
void RusianCardWizard::ShowOnlyCompletedClickedSlot(int /*state*/)
{
    // Exchanges the current page for a fresh one of the same entry; the purpose here is the store
    // that comes with it.
    ReDrawItem(m_Tree->currentItem());
    ApplyVisibility();
}

// Hides the rows whose section the card reports as filled. With the switch off the condition is
// false for each row, so the same loop brings the hidden ones back.
void RusianCardWizard::ApplyVisibility()
{
    const bool unfilledOnly = m_ShowUnfilledSwitch->isChecked();
    // Fetched once; completeness is recognised by comparing colours, so a section's colour
    // function has to return exactly this value when the section is filled.
    const QColor filled = RusianCardData::FilledColor();
    // Starting at Item1 leaves out the whole card and the passport part, which therefore stay
    // visible even when the passport data is complete.
    for (std::size_t index = Item1; index < kTreeRows.size(); ++index) {
        const auto colour = kTreeRows[index].colour;
        // Qt does not show the children of a hidden item, so a filled section disappears together
        // with its subsections.
        m_Entries[index]->setHidden(unfilledOnly && colour && (m_Card->*colour)() == filled);
    }
}

// ---- Page pattern ------------------------------------------------------------------------------

RusianCardWizard::PageFrame RusianCardWizard::StartPage(Entry entry, QWidget* parent, const QString& caption)
{
    PageFrame frame;
    frame.page = new QWidget(parent);
    // Registers the page under its entry. ReDrawItem recognises the open page by this pointer, and
    // pages nested in a stack are registered in the same way, so a builder that bypasses StartPage
    // has to do this itself.
    m_Pages[static_cast<std::size_t>(entry)] = frame.page;
    frame.layout = new QVBoxLayout(frame.page);
    // Without a caption no group box is made; FinishPage tests for this, and the builder then has
    // to put its controls into the page's layout itself.
    if (!caption.isEmpty())
        frame.box = new RussianGroupBox(caption, frame.page);
    return frame;
}

// Completes what StartPage began, after the builder has filled the group box, and returns the page
// for the scroll area or the enclosing stack.
QWidget* RusianCardWizard::FinishPage(const PageFrame& frame)
{
    if (frame.box)
        frame.layout->addWidget(frame.box, 0);
    // An empty widget with a very large stretch factor takes up the spare height, so the content
    // stays at the top instead of being spread over the page. Adding it to the layout gives it its
    // parent.
    frame.layout->addWidget(new QWidget(), 5000);
    return frame.page;
}

// Lists the direct children in tree order and not the deeper levels: for the passport part this
// gives items 1 to 17, while 16.1 hangs under item 16. Reads the tree, so CreateTree must have
// run.
std::vector<RusianCardWizard::Entry> RusianCardWizard::Children(Entry entry) const
{
    std::vector<Entry> children;
    const QTreeWidgetItem* item = TreeEntry(entry);
    for (int index = 0; index < item->childCount(); ++index)
        children.push_back(EntryOf(item->child(index)));
    return children;
}

// Counterpart of a stack page built from Children: it visits the same entries, and StorePage
// passes over those it has no page or store function for.
void RusianCardWizard::StoreChildren(Entry entry)
{
    for (Entry child : Children(entry))
        StorePage(child);
}

// Builds a page that consists of other entries' pages, one under another in a captioned box. The
// nested pages come from the same builders as when they are shown alone, so they store themselves
// through the same functions.
QWidget* RusianCardWizard::BuildStackPage(Entry entry, QWidget* parent, const QString& caption,
                                          const std::vector<Entry>& items, RussianGroupBox** box)
{
    // The caption must not be empty here, because the group box it creates becomes the parent of
    // the nested pages and of their layout.
    const PageFrame frame = StartPage(entry, parent, caption);
    // Optional way out for callers that want to go on working with the box; it is set before the
    // nested pages are built.
    if (box)
        *box = frame.box;
    auto* stack = new QVBoxLayout(frame.box);
    // Entries without a builder give null and are left out. The pages are added with stretch 0, in
    // the order of the list.
    for (Entry item : items)
        if (QWidget* page = BuildPage(item, frame.box))
            stack->addWidget(page, 0);
    return FinishPage(frame);
}

// Uses the fixed list instead of Children, because the whole-card row has no children in the tree:
// its items are partly children of the passport part (1 to 17) and partly top-level topics (18 to
// 28).
QWidget* RusianCardWizard::BuildWholeCardPage(QWidget* parent)
{
    return BuildStackPage(WholeCard, parent, QString::fromUtf8(u8"Медицинская карта"), kCardItems);
}

// The contents follow the tree, so a new direct child of the passport part appears on this page
// without a change here.
QWidget* RusianCardWizard::BuildPassportPartPage(QWidget* parent)
{
    return BuildStackPage(PassportPart, parent, QString::fromUtf8(u8"ПАСПОРТНАЯ ЧАСТЬ"), Children(PassportPart));
}

// Has to go through the same list as BuildWholeCardPage; an item stacked there but missing here
// would lose its input when the page is exchanged.
void RusianCardWizard::StoreWholeCardPage()
{
    for (Entry item : kCardItems)
        StorePage(item);
}

// Takes its entries from the tree just as the builder does, so the two cannot drift apart.
void RusianCardWizard::StorePassportPartPage()
{
    StoreChildren(PassportPart);
}

// ---- Controls shared by the pages --------------------------------------------------------------

GroupButton* RusianCardWizard::AddChoices(QLayout* layout, QWidget* boxParent, QObject* groupParent,
                                          std::initializer_list<const char*> captions)
{
    // The group is created under its own parent object, separate from the widget that holds the
    // boxes.
    auto* group = new GroupButton(groupParent);
    // The order of the captions defines the codes used by SetChoice and ChoiceOf: the first box is
    // 1, the second 2. Reordering captions changes the meaning of codes already stored.
    for (const char* caption : captions) {
        auto* box = new QCheckBox(QString::fromUtf8(caption), boxParent);
        group->addButton(box);
        layout->addWidget(box);
    }
    return group;
}

// Shows a stored code by ticking its box. Codes count from 1, so code 2 ticks the button at index
// 1. Zero, meaning no choice, and codes beyond the last button tick nothing and leave the present
// ticks as they are.
void RusianCardWizard::SetChoice(GroupButton* group, int code)
{
    const QList<QAbstractButton*> buttons = group->buttons();
    if (code >= 1 && code <= buttons.size())
        buttons[code - 1]->setChecked(true);
}

// Inverse of SetChoice: the 1-based number of the first ticked box, or 0 when none is ticked.
// Should several be ticked, the lowest number wins.
int RusianCardWizard::ChoiceOf(const GroupButton* group)
{
    const QList<QAbstractButton*> buttons = group->buttons();
    for (int index = 0; index < buttons.size(); ++index)
        if (buttons[index]->isChecked())
            return index + 1;
    return 0;
}

// Puts labels and line edits into two parallel columns and returns the edits in the order of the
// labels, so callers address them by index. The box must not have a layout yet, as one is
// installed here; it also owns the labels and the edits.
std::vector<QLineEdit*> RusianCardWizard::AddLabelledEdits(QWidget* box, std::initializer_list<const char*> labels)
{
    auto* columns = new QHBoxLayout(box);
    auto* labelColumn = new QVBoxLayout();
    auto* editColumn = new QVBoxLayout();
    columns->addLayout(labelColumn, 0);
    // The large stretch gives the spare width to the edits, while the labels keep the width they
    // need.
    columns->addLayout(editColumn, 5000);
    std::vector<QLineEdit*> edits;
    for (const char* label : labels) {
        labelColumn->addWidget(new QLabel(QString::fromUtf8(label), box));
        edits.push_back(new QLineEdit(box));
        editColumn->addWidget(edits.back());
    }
    return edits;
}

QTextEdit* RusianCardWizard::MakeTextEdit(QWidget* parent, const std::wstring& text)
{
    // The card's texts are shown as typed, markup included.
    auto* edit = new QTextEdit(parent);
    // Text pasted or dropped in arrives without formatting, in line with the plain text the card
    // keeps.
    edit->setAcceptRichText(false);
    // Used instead of setText, which would guess the format and could interpret a text that looks
    // like HTML.
    edit->setPlainText(QString::fromStdWString(text));
    return edit;
}

// Makes an editor that can express "no date". The caller still has to pass the stored date to
// ShowDate, because a new editor stands on Qt's own initial date and not on the minimum.
QDateEdit* RusianCardWizard::MakeDateEdit(QWidget* parent)
{
    auto* edit = new QDateEdit(parent);
    edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    edit->setCalendarPopup(true);
    // A date never given stays "no date": it is shown by the earliest date's text and stored as
    // no date, so that looking at a page invents no date.
    edit->setMinimumDate(kNoCardDate);
    // Qt shows this text in place of the date whenever the editor stands on its minimum date.
    edit->setSpecialValueText(QString::fromUtf8(u8"не указана"));
    return edit;
}

// Shows a stored date, or the "no date" text for an invalid one. A real date that would coincide
// with the minimum or lie before it first moves the minimum: for 10.05.1890 it becomes 09.05.1890,
// so the date can be shown as itself and DateOf returns it unchanged.
void RusianCardWizard::ShowDate(QDateEdit* edit, const QDate& date)
{
    // Must precede setDate, because the editor does not accept a date below its minimum.
    if (date.isValid() && date <= edit->minimumDate())
        edit->setMinimumDate(date.addDays(-1));
    // Reads the minimum after the possible move; for an invalid date it is unmoved and selects the
    // special text.
    edit->setDate(date.isValid() ? date : edit->minimumDate());
}

// Reads the editor back, with an invalid QDate for "no date". The comparison is with the editor's
// present minimum and not with kNoCardDate, since ShowDate may have moved it. With the usual
// minimum, 01.01.1900 picked by hand therefore counts as not given.
QDate RusianCardWizard::DateOf(const QDateEdit* edit)
{
    return edit->date() == edit->minimumDate() ? QDate() : edit->date();
}

} // namespace Tovo::Components
