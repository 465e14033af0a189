#pragma once
// The account's conversion log: date, kind and download link of each conversion.

#include "tovo/components/WebServiceClient.h"

#include <QDialog>

#include <vector>

class QTableWidget;
class QTableWidgetItem;

namespace Tovo::ApplicationSettings {
class Settings;
}

namespace Tovo::Components {

/// Lists the conversions in a three-column table; a link under the mouse is underlined and a
/// click opens it in the system's browser (secure web links only). "Logout" forgets the
/// remembered password and closes the window.
class AccountConversionsWidget : public QDialog
{
    Q_OBJECT
public:
    AccountConversionsWidget(ApplicationSettings::Settings& store, QWidget* parent);
    ~AccountConversionsWidget() override;

    /// Fills the table in the log's order; the number of rows.
    int SetConversions(const std::vector<ModelConversionInfo>& log);
    /// Whether the window was closed by "Logout".
    bool IsLogoutClicked() const { return logoutClicked; }
    /// The address that a link text stands for; empty unless it is an http or https address
    /// with a host.
    static QUrl LinkAddress(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LinkItemPressed(QTableWidgetItem* item);
    void LogoutClicked();

    ApplicationSettings::Settings& store;
    QTableWidget* table;
    QTableWidgetItem* hoveredItem = nullptr;
    bool logoutClicked = false;
};

} // namespace Tovo::Components
