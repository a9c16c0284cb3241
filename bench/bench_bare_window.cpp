// The yardstick for the start-up benchmark: a bare Qt window showing one label, started the way
// the program starts.

#include <QApplication>
#include <QLabel>
#include <QWidget>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_UseSoftwareOpenGL);
    QApplication app(argc, argv);
    QWidget finestra;
    finestra.setWindowTitle(u" Finestra"_s);
    finestra.resize(388, 405);
    QLabel etichetta(u"Password:"_s, &finestra);
    etichetta.move(20, 20);
    finestra.show();
    return QApplication::exec();
}
