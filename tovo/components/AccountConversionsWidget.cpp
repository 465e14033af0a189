/*
 * Shows an account's conversion log as a table whose download links can be opened, with a button
 * that forgets the stored log-in. SetConversions builds the rows, and from then on the cell text
 * is the only record of a link: hovering and pressing both pass it through LinkAddress again to
 * decide whether it is one. The hovered item belongs to the table, so the pointer to it has to be
 * dropped whenever the table is emptied.
 */
#include "tovo/components/AccountConversionsWidget.h"

#include "tovo/applicationsettings/Settings.h"

#include <QDesktopServices>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace Tovo::Components {

AccountConversionsWidget::AccountConversionsWidget(ApplicationSettings::Settings& store, QWidget* parent)
    : QDialog(parent), store(store), table(new QTableWidget)
{
    setWindowTitle(tr("Conversions"));
    setMinimumSize(800, 600);
    table->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    // Without tracking, move events arrive only while a button is held and hovering would go
    // unnoticed. The filter sits on the viewport because that is the widget under the mouse, not
    // the table itself.
    table->setMouseTracking(true);
    table->viewport()->installEventFilter(this);
    connect(table, &QTableWidget::itemPressed, this, &AccountConversionsWidget::LinkItemPressed);
    auto* logout = new QPushButton(tr("Logout"));
    connect(logout, &QPushButton::clicked, this, &AccountConversionsWidget::LogoutClicked);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(table);
    layout->addWidget(logout);
}

AccountConversionsWidget::~AccountConversionsWidget() = default;

int AccountConversionsWidget::SetConversions(const std::vector<ModelConversionInfo>& log)
{
    table->clear();
    // clear() has just deleted the items, so a kept pointer would dangle at the next mouse move.
    // It removes the header texts too, which is why they are set again on every call.
    hoveredItem = nullptr;
    table->setColumnCount(3);
    table->setRowCount(static_cast<int>(log.size()));
    table->setHorizontalHeaderLabels({tr("Date"), tr("Type"), tr("Download")});
    const QFontMetrics metrics(table->font());
    // The longest text of the column and the cell's own margins.
    const auto width = [&metrics](const QString& text) {
        // A text 190 pixels wide in a font with an average character of 8 gives 199 + 16 = 215;
        // the fraction is cut off.
        return static_cast<int>(metrics.horizontalAdvance(text) * 1.05f) + 2 * metrics.averageCharWidth();
    };
    table->setColumnWidth(0, width(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    table->setColumnWidth(1, width(tr("Drill Guide")));
    table->horizontalHeader()->setFixedHeight(2 * metrics.height());
    for (int row = 0; row < table->rowCount(); ++row) {
        const ModelConversionInfo& info = log[static_cast<std::size_t>(row)];
        table->setRowHeight(row, 3 * metrics.height());
        auto* date = new QTableWidgetItem(info.date.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        date->setTextAlignment(Qt::AlignCenter);
        QString type = info.type == 1   ? tr("Wafer")
                       : info.type == 2 ? tr("Drill Guide")
                       : info.type == 3 ? QStringLiteral("T3DM")
                                        : QStringLiteral("Other");
        auto* kind = new QTableWidgetItem(type);
        kind->setTextAlignment(Qt::AlignCenter);
        const bool hasAddress = !info.downloadAddress.isEmpty() && info.downloadAddress.isValid();
        // The dashes have no scheme, so LinkAddress turns them down and such a cell is neither
        // underlined nor opened.
        auto* link = new QTableWidgetItem(hasAddress ? info.downloadAddress.toString() : QStringLiteral("---"));
        link->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        table->setItem(row, 0, date);
        table->setItem(row, 1, kind);
        table->setItem(row, 2, link);
    }
    return table->rowCount();
}

QUrl AccountConversionsWidget::LinkAddress(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    const bool web = url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http");
    // An empty QUrl is the "no link" answer that both callers test for. Text with another scheme,
    // such as "mailto:", or with a scheme but no host ends here.
    return url.isValid() && web && !url.host().isEmpty() ? url : QUrl();
}

bool AccountConversionsWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == table->viewport() && event->type() == QEvent::MouseMove) {
        QTableWidgetItem* item = table->itemAt(static_cast<QMouseEvent*>(event)->pos());
        if (item && item->column() == 2 && !LinkAddress(item->text()).isEmpty()) {
            QFont font = item->font();
            font.setUnderline(true);
            item->setFont(font);
        }
        // Runs for a null item as well, so moving onto empty space clears the last underline. The
        // former item need not have been a link; clearing its underline then changes nothing.
        if (hoveredItem && hoveredItem != item) {
            QFont font = hoveredItem->font();
            font.setUnderline(false);
            hoveredItem->setFont(font);
        }
        hoveredItem = item;
    }
    // The event is only observed; the base class's answer lets the table go on handling it.
    return QDialog::eventFilter(watched, event);
}

void AccountConversionsWidget::LinkItemPressed(QTableWidgetItem* item)
{
    if (!item || item->column() != 2)
        return;
    const QUrl url = LinkAddress(item->text());
    if (!url.isEmpty())
        QDesktopServices::openUrl(url);
}

void AccountConversionsWidget::LogoutClicked()
{
    // The window closes as accepted, so this flag is what tells a logout from other endings. The
    // e-mail address stays in the settings, and a failed save gives a warning but does not keep
    // the window open.
    logoutClicked = true;
    store.RememberAccount = false;
    store.SetAccountPassword(std::wstring());
    if (!store.Save())
        QMessageBox::warning(this, windowTitle(),
                             tr("The account could not be saved to %1.")
                                 .arg(QString::fromStdWString(store.GetSettingsFilePath())));
    accept();
}

} // namespace Tovo::Components
