// Start-up of the uploader program.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Velistra 3D uploader"));
    window.show();
    return app.exec();
}
