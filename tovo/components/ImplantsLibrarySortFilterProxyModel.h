#pragma once
// Sorting and filtering of the implants library table.

#include <QSortFilterProxyModel>

namespace Tovo::Implants {
class ImplantSettings;
}

namespace Tovo::Components {

/// Qt's sort and filter proxy with a filter by producer, line and size taken from a definition
/// record, and, while a reference size is set, the "Length" and "Top" columns ordered by how
/// close a row's top diameter and length together come to that size. Reads the source columns
/// 1 producer, 2 line, 4 length and 5 top diameter as the library dialog writes them.
class ImplantsLibrarySortFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit ImplantsLibrarySortFilterProxyModel(QObject* parent = nullptr);
    ~ImplantsLibrarySortFilterProxyModel() override;

    /// The filter record (not owned, may be null). Nothing is filtered again until the source is
    /// set again or reset.
    void SetFilterParameters(const Implants::ImplantSettings* record) { m_Filter = record; }
    /// Closeness ordering of the "Length" and "Top" columns on or off, and its targets.
    void SetReferenceSort(bool on, float targetDiameter, float targetLength)
    {
        m_ReferenceSort = on;
        m_TargetDiameter = targetDiameter;
        m_TargetLength = targetLength;
    }

protected:
    /// Qt's pattern test, then the record's producer and line (whole text, case-sensitive) and,
    /// when the record has no radius, the same length, or, when it has no length, the same top
    /// radius.
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    /// With the reference sort on, on "Length" or "Top": the row nearer to the reference first;
    /// otherwise Qt's comparison of the display texts.
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    // The number shown in a source cell of the row.
    double Number(int sourceRow, int column) const;

    bool m_ReferenceSort = false;
    float m_TargetDiameter = 0.0f;
    float m_TargetLength = 0.0f;
    const Implants::ImplantSettings* m_Filter = nullptr;
};

} // namespace Tovo::Components
