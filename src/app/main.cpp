#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow okno;
    okno.setWindowTitle(QStringLiteral("Teravo - Sprawozdania Jednostkowe"));
    okno.resize(1024, 700);
    okno.show();
    return app.exec();
}
