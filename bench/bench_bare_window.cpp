// The yardstick for the start-up benchmark: a bare Qt window, started the way the program starts.

#include <QApplication>
#include <QWidget>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_UseSoftwareOpenGL);
    QApplication app(argc, argv);
    QWidget finestra;
    finestra.setWindowTitle(u" Finestra"_s);
    finestra.resize(1016, 713);
    finestra.showMaximized();
    return QApplication::exec();
}
