// The guiding export: the jaw models and a cylinder along every implant's guiding sleeve go into
// the upload folder as scrambled STLX files whose names begin with the client's identifier.
#include "tovo/components/ImplantPropertiesToolbar.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/exporters/GeometryObjectExporter.h"
#include "tovo/geometry/exporters/ImplantExporter.h"
#include "tovo/implants/Implant.h"
#include "tovo/implants/ImplantLayer.h"
#include "tovo/implants/ImplantSettings.h"
#include "tovo/studies/ClientAccount.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Files.h"
#include "tovo/utils/SharedValues.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

namespace Tovo::Components {
namespace {

// Position of the sleeve among the definition's layers. BuildGuidingAxis only reads this layer and
// writes its result into the next one, so both numbers have to agree with the layer order in
// ImplantSettings.
constexpr int GuidingLayerIndex = 9;
// Shared by BuildGuidingAxis, which shapes this layer, and ExportGuidingTriggered, which uploads
// it; with two different numbers the exported layer would not be the one just built.
constexpr int GuidingAxisLayerIndex = 10;

// The first three characters of a client-account field, trimmed and upper-cased.
QString AccountCode(const std::wstring& field)
{
    // Trimming comes before the cut so that leading blanks do not use up the three characters: "
    // abcd" gives "ABC". A shorter field gives a shorter code, without padding.
    return QString::fromStdWString(field).trimmed().toUpper().left(3);
}

// Client identifier, date-time of the account and jaw code, then the installation's
// identification text and the current date and time.
QString BaseName(const Studies::Study& study)
{
    // Without a stored account the name is built from a default-constructed one, so the export
    // still goes on.
    Studies::ClientAccount account;
    if (const Studies::ClientAccount* stored = study.GetClientAccount())
        account = *stored;
    const QDateTime accountTime(QDate(int(account.year), int(account.month), int(account.day)),
                                QTime(int(account.hour), int(account.minute), int(account.second)));
    // Read once, so that the date and the time in the name belong to the same moment even around
    // midnight.
    const QDateTime now = QDateTime::currentDateTime();
    // One arg call with three strings fills the markers in ascending order, so %2 takes the client
    // code, %3 the account time and %4 the jaw. It also leaves a percent sign inside a value
    // alone, which chained calls could take for a marker.
    return QStringLiteral("%2-%3-%4_")
               .arg(AccountCode(account.code2) + AccountCode(account.code1),
                    accountTime.toString(QStringLiteral("yyyyMMdd-HHmmss")), QString::fromStdWString(account.jaw)) +
        QString::fromLocal8Bit(Utils::IdentificationText().c_str()) + now.toString(QStringLiteral("_yyyyMMdd")) +
        now.toString(QStringLiteral("_HHmmss_"));
}

// One cylinder of radius 2 along the whole sleeve, at the sleeve's offset.
void BuildGuidingAxis(Implants::ImplantSettings& definition)
{
    Implants::ImplantLayer* sleeve = definition.GetLayer(GuidingLayerIndex);
    Implants::ImplantLayer* axis = definition.GetLayer(GuidingAxisLayerIndex);
    // Without either layer the definition stays as it is; the caller is not told and goes on to
    // the upload.
    if (!sleeve || !axis)
        return;
    // One segment takes one height and two radii, one for each end; equal radii make it a cylinder
    // and not a cone. Generate comes last because it builds the shape from the values set before
    // it.
    axis->SetSegmentCount(1);
    axis->SetHeights({sleeve->GetHeight()});
    axis->SetRadii({2.0, 2.0});
    axis->SetOffset(sleeve->GetOffset());
    axis->Generate();
}

// The question about colliding safety zones; true to export anyway.
bool ConfirmSafetyZones(const std::vector<std::pair<std::wstring, std::wstring>>& pairs)
{
    // No colliding pairs means no question, and the export goes on.
    if (pairs.empty())
        return true;
    QString text;
    if (pairs.size() == 1) {
        text = ImplantPropertiesToolbar::tr("Distance between %1 and %2 is too small, do you want to export anyway?")
                   .arg(QString::fromStdWString(pairs.front().first), QString::fromStdWString(pairs.front().second));
    } else {
        // The pairs are joined into one question: A with B and A with C read "A and B, A and C".
        QStringList parts;
        for (const auto& [first, second] : pairs)
            parts << ImplantPropertiesToolbar::tr("%1 and %2").arg(QString::fromStdWString(first),
                                                                   QString::fromStdWString(second));
        text = ImplantPropertiesToolbar::tr("Distances between: %1; are too small, do you want to export anyway?")
                   .arg(parts.join(QStringLiteral(", ")));
    }
    // Only Yes lets the export go on; closing the box with Escape counts as No.
    return QMessageBox::critical(nullptr, ImplantPropertiesToolbar::tr("Check safety zones"), text,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

// Decides both which objects are counted for the total and which are exported, so the two stay in
// step. The match is exact and case-sensitive: a renamed object is left out.
bool IsJawObject(const Geometry::GeometryObject& object)
{
    const std::wstring name = object.GetName();
    return name == L"Model" || name == L"Set-up";
}

} // namespace

void ImplantPropertiesToolbar::ExportGuidingTriggered()
{
    Geometry::Exporters::GeometryObjectExporter objectExporter;
    Geometry::Exporters::ImplantExporter implantExporter;
    objectExporter.SetSilent(true);
    implantExporter.SetSilent(true);
    if (!m_Study)
        return;
    QMessageBox confirm(QMessageBox::Question, tr("Confirm upload"),
                        tr("Please confirm that you would like to upload files."), QMessageBox::NoButton,
                        m_MessageParent);
    confirm.addButton(tr("Confirm"), QMessageBox::AcceptRole);
    QPushButton* cancel = confirm.addButton(QMessageBox::Cancel);
    confirm.exec();
    // Cancel is also the box's escape button, so closing the window ends here too.
    if (confirm.clickedButton() == cancel)
        return;
    Geometry::Geometry* scene = m_Study->GetActiveGeometry();
    if (!scene || !ConfirmSafetyZones(scene->CheckSafetyZones()))
        return;

    // Built once, after the questions are answered, so all files of one export share the same
    // beginning and time.
    const QString base = BaseName(*m_Study);
    const std::vector<Geometry::GeometryObject*>& objects = scene->GetObjects();
    const std::vector<Implants::Implant*> implants = scene->GetImplants();
    // The total has to be known before the first file, since each name carries it: two jaw objects
    // and three implants run from "_1_from_5" to "_5_from_5".
    const auto total = std::count_if(objects.begin(), objects.end(),
                                     [](const Geometry::GeometryObject* o) { return o && IsJawObject(*o); }) +
        qint64(implants.size());
    int fileNumber = 1;
    int exported = 0;
    // Captures by reference, so each call uses the current fileNumber.
    const auto suffix = [&] { return QStringLiteral("_%1_from_%2").arg(fileNumber).arg(total); };
    // Called after an upload returned false. Only the result Failed shows the error and ends the
    // export; with another result the loop goes on to the next item. Files uploaded before a
    // failure are not taken back.
    const auto failed = [&](const Geometry::Exporters::BaseGeometryExporter& exporter) {
        if (exporter.GetLastResult() != Geometry::Exporters::BaseGeometryExporter::Failed)
            return false;
        QMessageBox::critical(m_MessageParent, tr("Export error"), tr("Error during file export"), QMessageBox::Ok);
        return true;
    };

    for (Geometry::GeometryObject* object : objects) {
        if (!object || !IsJawObject(*object))
            continue;
        objectExporter.SetFileName((base + QString::fromStdWString(object->GetName()) + suffix()).toStdWString());
        if (objectExporter.Upload(object, nullptr, m_MessageParent))
            ++exported;
        else if (failed(objectExporter))
            return;
        // Advances for an item that was not exported as well, so the number is the item's place in
        // the total, while exported counts successes.
        ++fileNumber;
    }

    const QString folder = QString::fromStdWString(ApplicationSettings::Settings::Instance().GetUploadFolder());
    const QString extension = QString::fromStdWString(Utils::GetUploadFileExtension());
    for (Implants::Implant* implant : implants) {
        // Has to come before BuildGuidingAxis, which takes its height and offset from the sleeve
        // layer.
        implant->CreateDefaultGuiding();
        if (Implants::ImplantSettings* definition = implant->GetDefinition())
            BuildGuidingAxis(*definition);
        const QString safeName = QString::fromStdWString(Utils::ToSafeFileName(implant->GetName()));
        const int tooth = implant->GetImplantParameters().toothNumber;
        // A negative tooth number means none, and the name then goes without the tooth part.
        const QString toothPart = tooth < 0 ? QString() : QStringLiteral("tooth") + QString::number(tooth);
        QString name = base + safeName + toothPart + suffix();
        // Nothing is put between the three parts, so the folder has to end with its separator and
        // the extension has to begin with its dot. The loop ends at the first name not yet in the
        // folder.
        for (int k = 1; QFileInfo::exists(folder + name + extension); ++k) {
            const QString counter = QStringLiteral("(%1)").arg(k);
            // Rebuilt from its parts each round, so counters do not pile up. For file 3 of 5,
            // tooth 36 gives "tooth36_3_from_5(1)", while an implant without a tooth number has
            // the counter before the suffix: "(1)_3_from_5".
            name = tooth < 0 ? base + safeName + counter + suffix() : base + safeName + toothPart + suffix() + counter;
        }
        implantExporter.SetFileName(name.toStdWString());
        // The exporter is reused for all implants, so the matrix has to be set anew for each, or
        // the cylinder would get the previous implant's placement.
        implantExporter.SetMatrix(scene->GetItemMatrix(implant));
        if (implantExporter.Upload(implant, GuidingAxisLayerIndex, m_MessageParent))
            ++exported;
        else if (failed(implantExporter))
            return;
        ++fileNumber;
    }

    // Stays silent when nothing was exported; one success is enough for the message.
    if (exported > 0)
        QMessageBox::information(m_MessageParent, tr("File upload"),
                                 tr("Objects exported. Do not turn off computer before next message will appear.\n"
                                    "Please check you mailbox in next 1 hour"),
                                 QMessageBox::Ok);
}

} // namespace Tovo::Components
