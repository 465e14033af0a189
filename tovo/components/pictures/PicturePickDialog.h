#pragma once
// A modal choice of one picture of the study (of every model): a column of picture cells with
// "Apply" and "Cancel" below it, offering the pictures a test lets through.
#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

namespace Tovo::Images {
class ExternalImageList;
class InternalImage;
}
namespace Tovo::Studies {
class Study;
}

namespace Tovo::Components {

class PictureListView;

class PicturePickDialog : public QDialog
{
    Q_OBJECT
public:
    /// Offers the pictures of the study's list for which offered is true, in list order.
    PicturePickDialog(Studies::Study* study, const std::function<bool(Images::InternalImage&)>& offered,
                      QWidget* parent);
    ~PicturePickDialog() override;

    /// How many pictures are offered.
    int GetOfferedCount() const;
    PictureListView* GetList() const { return list; }
    /// The picture of the chosen cell; null while no cell is chosen.
    Images::InternalImage* GetChosen() const;

private:
    std::vector<Images::InternalImage*> pictures;
    std::unique_ptr<Images::ExternalImageList> noFiles;
    PictureListView* list = nullptr;
};

} // namespace Tovo::Components
